#pragma once

#include "store/chatdb.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace ryvo {

class ChatHistory;
class Downloader;

// What became of the files the peers offered, kept beside the history (chatDB::recordDownload)
// so that the next run shows each as this one left it: saved (and where), partly saved (the
// partial file stays for a resume), or failed and why. Every change of the newest download of
// an offered file is written on the store thread: when it starts, once the peer announced the
// file, when it is done, interrupted, failed or cancelled (which forgets it); the bytes as they
// arrive are not, the partial file itself tells them. restoreKept() hands what earlier runs kept
// back to the Downloader. Made by main beside the Downloader and the home state, which must
// outlive it; lives on the event loop thread. A write that fails is printed by the store and
// only costs the next run that download's state.
class ReceivedFiles : public QObject
{
    Q_OBJECT

public:
    ReceivedFiles(Downloader &downloader, ChatHistory &history, QObject *parent = nullptr);

    // Reads the kept downloads and looks at their files on the store thread, then restores them
    // into the Downloader on the event loop (Downloader::restore), the least recently kept first,
    // and emits keptRestored(). A saved file no longer there is restored as missing; a partial
    // file no longer there, or not a regular file, as failed. An offered file that this run
    // downloads already is left as this run has it.
    void restoreKept();

signals:
    void keptRestored(int count);

private:
    void onChanged(int id);
    std::optional<KeptDownload> recordOf(int id) const;

    Downloader &m_downloader;
    ChatHistory &m_history;
    // What was written last for each download id, so that repeated progress writes nothing.
    QHash<int, KeptDownload> m_written;
};

} // namespace ryvo
