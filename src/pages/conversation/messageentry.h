#pragma once

#include "pages/conversation/deliveryticks.h"
#include "pages/conversation/entrygeometry.h"
#include "shell/deviceinfo.h"
#include "store/message.h"

#include <QWidget>

class QLabel;
class QMenu;

namespace ryvo {

class DownloadActions;
class DownloadPanel;

// One entry of the message list (MessageItem for a text, shareFileItem for every other type):
// the time label above either the bubble or the file icon and name; the peer's entries on the
// left beside the open peer's device icon, our own on the right, with delivery ticks after the
// time, and for an own file offer the fetch, once the peer has fetched it. Everything from the
// peer is shown as plain text. The entry's context menu (the mouse's, or the keyboard's through
// the list) holds what can be done with it; the list marks the entry the keyboard is on. An own
// entry given up offers "Send again" in its context menu and on its red mark (sendAgainRequested).
class MessageEntry : public QWidget
{
    Q_OBJECT

public:
    // Texts longer than this are shown cut, with a way to see and copy all of them: laying out
    // a megabyte in a bubble would stall the window.
    static constexpr qsizetype kShownTextLength = 2000;
    // The time label and a file's name are in small type.
    static constexpr qreal kSmallTextScale = 0.8;

    MessageEntry(const Message &message, const DeviceInfo &peer, const EntryGeometry &geometry,
                 QWidget *parent = nullptr);
    // With `downloads`, a peer's file entry also offers to save the file (DownloadPanel).
    MessageEntry(const Message &message, const DeviceInfo &peer, const EntryGeometry &geometry,
                 DownloadActions *downloads, QWidget *parent = nullptr);

    const Message &message() const { return m_message; }
    // The id of the stored row the entry shows (0: none given).
    qint64 rowId() const { return m_rowId; }
    void setRowId(qint64 rowId) { m_rowId = rowId; }
    bool isOwn() const { return m_message.ipAddress.isEmpty(); }
    // The saving of a peer's file; null for other entries and without DownloadActions.
    DownloadPanel *downloadPanel() const { return m_downloadPanel; }
    // A new status of the same message (delivered, given up): the ticks change in place.
    void setStatus(const QString &status);
    // The message waits for its peer since `since` (invalid: it does not): the clock, and
    // "Cancel sending" in the context menu (cancelSendingRequested).
    void setWaitingSince(const QDateTime &since);
    // A delivered message of our own that the peer's window showed: the seen ticks.
    void setSeen(bool seen);
    bool isWaiting() const { return m_ticks && m_ticks->state() == DeliveryTicks::State::Waiting; }
    // Our own entries' ticks; nullptr for the peer's.
    DeliveryTicks *deliveryTicks() const { return m_ticks; }
    // Own file offers: the date-time text at which the peer fetched the file ("" for not yet),
    // and the line that says so ("" while there is none).
    void setFetched(const QString &fetchedAt);
    QString fetchedText() const;
    // Own file offers: how many percent of the file the peer fetching it has been sent (-1: none).
    // The line says so while that is under the whole, or while the fetch is not recorded yet.
    void setSending(int percent);
    QString sendingText() const;
    // A peer's file entry first of offers that came together (`names`, its own among them; fewer
    // than two: none): "Save all" beside how many they are and their total size once the peer
    // has told every size. Each file keeps its own entry and saving.
    void setGroup(const QStringList &names);
    QStringList groupNames() const { return m_groupNames; }
    QString groupText() const;
    // Saves every file of the group that is neither saved nor being saved; a cut one resumes.
    void saveAll();

    // The list's keyboard is on this entry: it is drawn with a frame.
    void setCurrent(bool shown);
    bool isCurrentShown() const { return m_currentShown; }
    // The entry's menu at `globalPosition` (null when it has nothing to offer), and where the
    // keyboard's menu opens: beside the entry's bubble or file.
    QMenu *openMenu(const QPoint &globalPosition);
    QPoint menuPosition() const;
    // A text entry's whole text to the clipboard.
    void copyText() const;
    // The entry a search result opened: drawn on a tint across the list.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // What a screen reader reads for the entry: "<who>, <time>: <text>, <mark>", the mark being
    // the delivery of our own messages and "not verified" on the peer's where it applies.
    QString accessibleText() const;

    // The text of a bubble: `content` up to kShownTextLength, cut at a character boundary and
    // marked with an ellipsis.
    static QString shownText(const QString &content);
    // A file's name as its entry shows it: at most two lines of `text` in `width`, broken
    // anywhere, the second cut with an ellipsis.
    static QString twoLines(const QString &text, const QFont &font, int width);
    // accessibleText() of an entry showing `message` from `peerName`, an own one marked `ticks`
    // (the delivery mark's description).
    static QString describe(const Message &message, const QString &peerName, const QString &ticks);

signals:
    void sendAgainRequested(const ryvo::Message &message);
    void cancelSendingRequested(const ryvo::Message &message);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *textBody(const EntryGeometry &geometry);
    QWidget *fileBody(const DeviceInfo &peer);
    QWidget *withDownloadPanel(QWidget *fileColumn, const DeviceInfo &peer, const EntryGeometry &geometry,
                               DownloadActions &downloads);
    QWidget *withFetchedLabel(QWidget *fileColumn, const DeviceInfo &peer, const EntryGeometry &geometry);
    void showWholeText();
    void updateSendAgain();
    void updateAccessibleText();
    void updateFetchLine();
    void updateGroupText();

    Message m_message;
    qint64 m_rowId = 0;
    DownloadPanel *m_downloadPanel = nullptr;
    DeliveryTicks *m_ticks = nullptr;
    QWidget *m_body = nullptr;
    QLabel *m_fetched = nullptr;
    int m_fetchedWidth = 0;
    QString m_fetchedAt;
    DownloadActions *m_downloads = nullptr;
    QString m_peerAddress;
    QWidget *m_group = nullptr;
    QLabel *m_groupLabel = nullptr;
    QStringList m_groupNames;
    int m_sendingPercent = -1;
    QString m_peerName;
    bool m_currentShown = false;
    QAction *m_sendAgain = nullptr; // own entries; visible while given up
    QAction *m_cancelSending = nullptr; // own entries; visible while waiting
    bool m_highlighted = false;
};

} // namespace ryvo
