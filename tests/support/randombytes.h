#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace ryvo::test {

// `size` bytes drawn from `seed`: the same bytes for the same seed. A size that is not a multiple
// of 4 leaves its last bytes unset.
inline QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

} // namespace ryvo::test
