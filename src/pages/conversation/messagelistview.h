#pragma once

#include "pages/conversation/messageentry.h"
#include "shell/deviceinfo.h"
#include "store/message.h"

#include <QList>
#include <QScrollArea>

class QVBoxLayout;

namespace ryvo {

// The scrolling list of a conversation's entries, top to bottom in the order of the messages it
// is given. Drawing the same list again after messages were appended only adds the new entries,
// so a busy conversation stays cheap to redraw. It is the drop target for files: exactly one
// local path is reported by fileDropped (whether it names a regular file is for the sending steps
// to decide), anything else (several items, none, a web address) by dropRefused.
class MessageListView : public QScrollArea
{
    Q_OBJECT

public:
    MessageListView(bool phone, QWidget *parent = nullptr);

    void setMessages(const QList<Message> &messages, const DeviceInfo &peer);
    // The peer's file entries offer to save their files; the entries are drawn anew.
    void setDownloadActions(DownloadActions *downloads);
    QList<MessageEntry *> entries() const;
    // To the end of the list at once, when the list is on screen.
    void jumpToEnd();

signals:
    void fileDropped(const QString &path);
    void dropRefused();
    // "Send again" on an own entry that was given up.
    void sendAgainRequested(const ryvo::Message &message);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    MessageEntry *makeEntry(const Message &message);

    bool m_phone;
    DownloadActions *m_downloads = nullptr;
    QWidget *m_content;
    QVBoxLayout *m_layout;
    QList<Message> m_messages;
    DeviceInfo m_peer;
    EntryGeometry m_geometry;
};

} // namespace ryvo
