#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace ryvo::test {

// `size` bytes drawn from `seed`: the same bytes for the same seed. Bytes past the last whole
// multiple of 4 are left as they are.
inline QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

} // namespace ryvo::test
