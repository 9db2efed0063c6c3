#pragma once

#include "pages/conversation/conversationmodel.h"
#include "pages/conversation/messageentry.h"
#include "shell/deviceinfo.h"
#include "store/chatdb.h"
#include "store/message.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

namespace ryvo {

// The scrolling list of a conversation's entries: one entry for each row of its ConversationModel,
// top to bottom. It follows the model's rows: rows added or dropped at either end add or remove
// only those entries, a row's change (its status, its fetch) changes that entry in place, and the
// entries on screen stay where they were on screen whatever was added or dropped above them. Since
// the model holds a bounded window of the conversation, so does the list. Scrolled to its top or its
// bottom, it says so (reachedTop, reachedBottom), and a small indicator shows at that edge while
// the page loads what lies beyond. It is the drop target for files: one or more
// local paths are reported by filesDropped, in the drop's order (whether they name regular files
// is for the sending steps to decide); anything else (nothing, or a web address among the items)
// by dropRefused.
//
// For the keyboard the list is one stop in the Tab order, as a list view is: focus comes to the
// newest entry (or the one it was on before), the arrows, Home and End move among the entries,
// the entry it is on is framed and scrolled into view, the menu key and Shift+F10 open that
// entry's menu beside it, and Ctrl+C copies its text. Tab and Shift+Tab leave the list, also
// from a bubble whose text was clicked.
class MessageListView : public QScrollArea
{
    Q_OBJECT

public:
    MessageListView(bool phone, QWidget *parent = nullptr);
    ~MessageListView() override;

    enum class Edge { Top, Bottom };

    // The rows shown (null: none); the model must outlive the list or be unset first. The
    // entries show `peer`'s icon and, for a fetched offer, its name.
    void setModel(ConversationModel *model);
    ConversationModel *model() const { return m_model; }
    void setPeer(const DeviceInfo &peer);
    // `messages` alone, in a model of the list's own (no history behind it).
    void setMessages(const QList<Message> &messages, const DeviceInfo &peer);
    // The peer's file entries offer to save their files; the entries are drawn anew.
    void setDownloadActions(DownloadActions *downloads);
    QList<MessageEntry *> entries() const;
    // To the end of the list at once, when the list is on screen.
    void jumpToEnd();
    // The entry the keyboard is on; -1 for none.
    int currentEntry() const { return m_current; }
    void setCurrentEntry(int index);
    // Moves the focus from the list to the next (or previous) stop of the Tab order.
    bool leaveFocus(bool next);
    // True when the list shows its last entry in full (or has nothing to scroll).
    bool isAtEnd() const;
    // The indicator at `edge` while a page loads there; shown, it is drawn at once.
    void setLoading(Edge edge, bool loading);
    bool isLoading(Edge edge) const;
    // Marks the entry at `row` (-1: none) and scrolls it to the middle of the list.
    void highlightRow(int row);
    int highlightedRow() const;

signals:
    void filesDropped(const QStringList &paths);
    void dropRefused();
    // "Send again" on an own entry that was given up.
    void sendAgainRequested(const ryvo::Message &message);
    // "Cancel sending" on an own entry that waits for its peer.
    void cancelSendingRequested(const ryvo::Message &message);
    // The list was scrolled to its first or its last entry.
    void reachedTop();
    void reachedBottom();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void onRowsInserted(int first, int last);
    void onRowsAboutToBeRemoved(int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    // The entry at the top of the view and how far below the view's top it starts, so that it
    // can be put back there after entries above it came or went.
    struct Anchor
    {
        QPointer<MessageEntry> entry;
        int offset = 0;
    };
    Anchor anchor() const;
    void restore(const Anchor &anchor);
    void onFocusChanged(QWidget *now);
    void showCurrent();
    void openCurrentMenu();
    // Lays the entries out now and sets the scroll range, so positions can be read at once.
    void layOutNow();
    void onScrolled(int value);

    MessageEntry *makeEntry(int row);
    // The layout's index of the entry at `row`, and where new entries go at each end.
    static int firstEntryIndex() { return 1; }
    int endIndex() const;

    bool m_phone;
    DownloadActions *m_downloads = nullptr;
    QWidget *m_content;
    QVBoxLayout *m_layout;
    QWidget *m_olderIndicator;
    QWidget *m_newerIndicator;
    QPointer<ConversationModel> m_model;
    ConversationModel *m_ownModel = nullptr; // setMessages()'s
    QList<QMetaObject::Connection> m_modelConnections;
    DeviceInfo m_peer;
    EntryGeometry m_geometry;
    int m_current = -1;
    bool m_hasFocus = false;
    QPointer<QMenu> m_menu;
    // The application's focus changes; cut in the destructor, since destroying the widget moves
    // the focus and would otherwise call into a list that is half gone.
    QMetaObject::Connection m_focusConnection;
    QPointer<MessageEntry> m_highlighted;
};

} // namespace ryvo
