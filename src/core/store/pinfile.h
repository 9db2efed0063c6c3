#pragma once

#include "common/result.h"
#include "store/peerpin.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace ryvo {

// The peers' pinned identities, in the file "pins.json" of the data folder: apart from the
// history, so that a history that cannot be opened (damaged, or not a history at all) does not
// take the pins with it and let an impostor at a known address pass for a first contact.
//
// The file is rewritten whole for each change (QSaveFile: the old one stays until the new one is
// complete on disk), readable and writable by its owner only. A missing file is made at open from
// the pins the history held (so an existing history keeps its pins). A file that cannot be read
// or is not a pins file, or a missing one whose history cannot be read, fails open() with the
// reason: then nothing is saved, and the damaged file is left as it is for the person to repair or
// remove. Owned by the home state; used on its thread.
class PinFile
{
public:
    static constexpr auto kFileName = "pins.json";
    // A pins file is a few hundred bytes per peer; anything far larger is not one.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    using HistoryPins = std::function<Result<QList<PeerPin>>()>;

    explicit PinFile(const QString &folder);

    // Reads the file, or, when there is none, takes `historyPins()` and writes them to a new one.
    Result<QList<PeerPin>> open(const HistoryPins &historyPins);
    // Keeps one pin, replacing what was kept for its address; fails when open() failed or the file
    // cannot be written (the old file is then unchanged).
    Result<void> save(const PeerPin &pin);
    QString path() const { return m_path; }

    // The file's text for `pins`, and the pins of a file's text (a failure says what is wrong).
    static QByteArray encode(const QList<PeerPin> &pins);
    static Result<QList<PeerPin>> decode(const QByteArray &text);

private:
    Result<void> write(const QMap<QString, PeerPin> &pins);

    QString m_path;
    QMap<QString, PeerPin> m_pins; // by address
    QString m_problem;             // why nothing is saved; empty once opened
};

} // namespace ryvo
