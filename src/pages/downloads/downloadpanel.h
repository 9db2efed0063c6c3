#pragma once

#include "download/downloadview.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace ryvo {

class DownloadActions;

// Beside a peer's file entry: saving the file into the download folder with the program's
// Downloader. It shows the newest download of this peer's file that the Downloader holds, so the
// state belongs to the peer and the file, not to this widget: an entry drawn anew (another peer
// chosen and back) shows a download under way, done or failed as it is. Before any download it
// shows the file's size, once the peer has told it (OfferSizeProbe), and a "Save to Downloads"
// button; the same actions are in the entry's context menu (showMenu). While a download runs the
// panel shows its progress (percentage, speed, time left) and a cancel control; a failure shows
// the Downloader's reason and, where asking again can succeed, "Try again", which resumes from the
// partial file where one was kept ("Resume"; a file the peer no longer has is not asked for
// again); a saved file offers "Open" and "Show in folder", unless it is no longer where it was
// saved, which is said instead. Downloads of earlier runs that the Downloader restored show the
// same way.
class DownloadPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Shown { Nothing, Running, Interrupted, Failed, Done };

    DownloadPanel(DownloadActions &actions, QString peerAddress, QString offeredName, int width,
                  QWidget *parent = nullptr);

    // The download shown; 0 when there is none (never started, or cancelled).
    int downloadId() const;
    Shown shown() const { return m_shown; }

    // The user's actions, also reached from the context menu.
    void save();
    void cancel();
    void openFile();
    void showInFolder();

    // The context menu at `globalPosition`; the menu deletes itself when closed. Null when there
    // is nothing to offer (a file the peer no longer has).
    QMenu *showMenu(const QPoint &globalPosition);
    // Whether "Try again" is offered: what is shown could still succeed.
    bool canTryAgain() const;

    static constexpr std::chrono::milliseconds kTickInterval{1000};

    // "42% · 3.1 MB/s · 12 s left".
    static QString progressText(qint64 received, qint64 total, double bytesPerSecond);
    static QString timeLeftText(qint64 seconds);

private:
    void onDownloadChanged(int id);
    std::optional<DownloadView> task() const;
    void refresh();
    void setStatus(const QString &text, bool error);

    DownloadActions &m_actions;
    const QString m_peerAddress;
    const QString m_offeredName;
    const int m_width;
    int m_id = 0;
    Shown m_shown = Shown::Nothing;
    QString m_loggedActions;
    // While a download runs: its speed and time left change also when no bytes come.
    QTimer m_ticker;

    QProgressBar *m_bar = nullptr;
    QToolButton *m_cancel = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_showInFolder = nullptr;
};

} // namespace ryvo
