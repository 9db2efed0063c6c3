/*
 * Loads the pinned identities of peers from a JSON file into a map by address and rewrites that
 * file whole whenever one pin changes. open() comes first: it decodes the file, or seeds a new one
 * from the pins the caller's function hands over. Until it succeeds m_problem holds a reason, and
 * save() refuses with it. Both paths write through write(), and the map in memory is exchanged
 * only after the write succeeded, so a failed save leaves memory and disk in agreement.
 */
#include "store/pinfile.h"

#include "common/console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace ryvo {

namespace {

constexpr int kVersion = 1;

// Only ever clears `ok`, so one flag gathers the result of a whole row. A missing key reads as an
// undefined value, which is no string and fails the row just as a wrong type does.
QString text(const QJsonObject &object, const char *key, bool &ok)
{
    const QJsonValue value = object.value(QLatin1String(key));
    ok = ok && value.isString();
    return value.toString();
}

bool flag(const QJsonObject &object, const char *key, bool &ok)
{
    const QJsonValue value = object.value(QLatin1String(key));
    ok = ok && value.isBool();
    return value.toBool();
}

} // namespace

// The problem starts out non-empty, so a save() before open() fails instead of replacing a file
// nobody has read.
PinFile::PinFile(const QString &folder)
    : m_path(QDir(folder).filePath(QString::fromLatin1(kFileName)))
    , m_problem(QStringLiteral("the pins file was not opened"))
{
}

QByteArray PinFile::encode(const QList<PeerPin> &pins)
{
    QJsonArray rows;
    for (const PeerPin &pin : pins) {
        rows.append(QJsonObject{{QStringLiteral("address"), pin.address},
                                {QStringLiteral("fingerprint"), pin.fingerprint},
                                {QStringLiteral("verified"), pin.verified},
                                {QStringLiteral("changedTo"), pin.changedTo},
                                {QStringLiteral("plainAccepted"), pin.plainAccepted},
                                {QStringLiteral("firstSeen"), pin.firstSeen}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), kVersion}, {QStringLiteral("pins"), rows}})
        .toJson(QJsonDocument::Indented);
}

Result<QList<PeerPin>> PinFile::decode(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return failure(QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    const QJsonObject top = document.object();
    // toInt(-1) turns a missing or non-numeric version into -1, which cannot equal kVersion.
    if (!document.isObject() || top.value(QStringLiteral("version")).toInt(-1) != kVersion
        || !top.value(QStringLiteral("pins")).isArray())
        return failure(QStringLiteral("not a pins file of version %1").arg(kVersion));
    QList<PeerPin> pins;
    const QJsonArray rows = top.value(QStringLiteral("pins")).toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        // A row that is no object starts with `ok` false; its fields then read as empty and the
        // row is refused below.
        bool ok = rows.at(i).isObject();
        PeerPin pin;
        // Qualified because the parameter `text` hides the helper of that name.
        pin.address = ryvo::text(row, "address", ok);
        pin.fingerprint = ryvo::text(row, "fingerprint", ok);
        pin.verified = flag(row, "verified", ok);
        pin.changedTo = ryvo::text(row, "changedTo", ok);
        pin.plainAccepted = flag(row, "plainAccepted", ok);
        pin.firstSeen = ryvo::text(row, "firstSeen", ok);
        // One bad row fails the whole file, so a pin is not dropped silently. The message counts
        // from 1: the row at index 2 is "pin 3".
        if (!ok)
            return failure(QStringLiteral("pin %1 is incomplete").arg(i + 1));
        pins.append(std::move(pin));
    }
    return pins;
}

Result<QList<PeerPin>> PinFile::open(const HistoryPins &historyPins)
{
    const QFileInfo info(m_path);
    QList<PeerPin> pins;
    // exists() follows links and is false for a dangling one. isSymLink() catches that case, so it
    // is reported as not a regular file and not taken for a missing file.
    if (info.exists() || info.isSymLink()) {
        // Checked before opening: opening a FIFO for reading would wait for a writer.
        if (!info.isFile()) {
            m_problem = m_path + QStringLiteral(" is not a regular file");
            return failure(m_problem);
        }
        if (info.size() > kMaxFileSize) {
            m_problem = m_path + QStringLiteral(" is too large to be a pins file");
            return failure(m_problem);
        }
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            m_problem = QStringLiteral("cannot read ") + m_path + QStringLiteral(": ") + file.errorString();
            return failure(m_problem);
        }
        // The limit bounds the memory used even if the file grows after its size was checked.
        Result<QList<PeerPin>> decoded = decode(file.read(kMaxFileSize + 1));
        if (!decoded) {
            m_problem = m_path + QStringLiteral(" is damaged: ") + decoded.error();
            return failure(m_problem);
        }
        pins = std::move(*decoded);
    } else {
        // An empty function counts as a history without pins. The file is still written then, so
        // the next open() finds one.
        Result<QList<PeerPin>> kept = historyPins ? historyPins() : QList<PeerPin>();
        if (!kept) {
            m_problem = QStringLiteral("there is no ") + m_path
                + QStringLiteral(" yet and the pins of the history cannot be read: ") + kept.error();
            return failure(m_problem);
        }
        // Of several pins for one address the last one stays.
        QMap<QString, PeerPin> byAddress;
        for (const PeerPin &pin : *kept)
            byAddress.insert(pin.address, pin);
        if (const Result<void> written = write(byAddress); !written) {
            m_problem = written.error();
            return failure(m_problem);
        }
        if (!kept->isEmpty())
            console(QStringLiteral("%1 pinned identities moved from the history to ").arg(kept->size()) + m_path);
        pins = std::move(*kept);
    }
    // The map is filled only once every failing path is behind; a failed open() leaves it as it
    // was.
    m_pins.clear();
    for (const PeerPin &pin : pins)
        m_pins.insert(pin.address, pin);
    // Cleared last: from here on save() is allowed.
    m_problem.clear();
    return pins;
}

Result<void> PinFile::save(const PeerPin &pin)
{
    if (!m_problem.isEmpty())
        return failure(m_problem);
    // The change is made on a copy, which becomes m_pins only after it is on disk.
    QMap<QString, PeerPin> next = m_pins;
    next.insert(pin.address, pin);
    if (const Result<void> written = write(next); !written)
        return written;
    m_pins = std::move(next);
    return {};
}

Result<void> PinFile::write(const QMap<QString, PeerPin> &pins)
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("cannot write ") + m_path + QStringLiteral(": ") + file.errorString());
    // The temporary file becomes the pins file: it is the owner's alone before anything is in it.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        file.cancelWriting();
        return failure(QStringLiteral("cannot make ") + m_path + QStringLiteral(" private: ") + QString::fromLocal8Bit(strerror(errno)));
    }
    // values() comes in the order of the addresses, so equal pins give equal text.
    const QByteArray text = encode(pins.values());
    // A short write skips commit(), and without a commit QSaveFile leaves the old file in place.
    if (file.write(text) != text.size() || !file.commit())
        return failure(QStringLiteral("cannot write ") + m_path + QStringLiteral(": ") + file.errorString());
    return {};
}

} // namespace ryvo
