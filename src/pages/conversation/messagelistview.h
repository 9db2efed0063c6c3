#pragma once

#include "pages/conversation/conversationmodel.h"
#include "pages/conversation/entrygeometry.h"
#include "pages/conversation/messageentry.h"
#include "shell/deviceinfo.h"
#include "store/message.h"

#include <QHash>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QLabel;

namespace ryvo {

class MessageDelegate;

// The scrolling list of a conversation: one view over its ConversationModel, each row drawn by a
// MessageDelegate, so the cost of a page read above or below is the measuring of its own rows and
// the memory is the model's bounded window, however long the conversation. The rows on screen stay
// where they were on screen whatever was added or dropped above them. A row the person works in
// (under the mouse, holding the focus, a file on screen with its buttons) is a MessageEntry, opened
// as the row's editor and closed once it is none of these: its text can be selected and copied,
// its buttons pressed. Scrolled to its top or its bottom, it says so (reachedTop, reachedBottom),
// and a small indicator shows at that edge while the page loads what lies beyond. It is the drop
// target for files: one or more local paths are reported by filesDropped, in the drop's order;
// anything else (nothing, or a web address among the items) by dropRefused.
//
// For the keyboard the list is one stop in the Tab order: focus comes to the newest entry (or the
// one it was on before), the arrows, Home and End move among the entries, the entry it is on is
// framed (only while the focus is in the list) and scrolled into view, the menu key and Shift+F10
// open that entry's menu beside it, the same menu as the mouse's, and Ctrl+C copies its text.
class MessageListView : public QListView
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
    const DeviceInfo &peer() const { return m_peer; }
    // `messages` alone, in a model of the list's own (no history behind it).
    void setMessages(const QList<Message> &messages, const DeviceInfo &peer);
    // The peer's file entries offer to save their files; the entries are drawn anew.
    void setDownloadActions(DownloadActions *downloads);
    DownloadActions *downloadActions() const { return m_downloads; }
    // The rows held.
    int entryCount() const;
    // The entry of `row` as a widget, opened now if it was not (null: no such row). It stays open
    // while it is on screen or the person works in it.
    MessageEntry *entryAt(int row);
    // The entries open as widgets now; a bounded few, never one per row.
    QList<MessageEntry *> openEntries() const;
    // To the end of the list at once, when the list is on screen.
    void jumpToEnd();
    // The entry the keyboard is on; -1 for none.
    int currentEntry() const { return m_current; }
    void setCurrentEntry(int index);
    // Whether the frame of the entry the keyboard is on is drawn (the focus is in the list).
    bool isCurrentShown(int row) const { return m_hasFocus && row == m_current && row >= 0; }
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
    // How the rows are laid out at the list's width.
    const EntryGeometry &geometry() const { return m_geometry; }
    bool isPhone() const { return m_phone; }
    // Whether the row shows as a widget now (the delegate then paints nothing under it).
    bool isOpen(const QModelIndex &index) const;
    // The entry's menu at `globalPosition`, the same wherever it is asked for.
    QMenu *openMenuAt(int row, const QPoint &globalPosition);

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
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void updateGeometries() override;

private:
    friend class MessageDelegate;
    struct Anchor
    {
        qint64 rowId = 0;
        int offset = 0;
    };
    Anchor anchor() const;
    void restore(const Anchor &anchor);
    void onModelReset();
    // Every row measured and drawn anew, the open entries made again; the rows on screen stay.
    void redraw();
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onFocusChanged(QWidget *now);
    void openCurrentMenu();
    void open(int row);
    void close(qint64 rowId);
    // Opens and closes the rows' widgets: the ones the person works in and the visible file rows.
    void syncEntries();
    void scheduleSync();
    void onScrolled(int value);
    void placeIndicators();
    void layOutNow();
    int rowAt(const QPoint &viewportPosition) const;
    void entryResized(MessageEntry *entry);

    bool m_phone;
    DownloadActions *m_downloads = nullptr;
    MessageDelegate *m_delegate;
    QLabel *m_olderIndicator = nullptr;
    QLabel *m_newerIndicator = nullptr;
    QPointer<ConversationModel> m_model;
    ConversationModel *m_ownModel = nullptr; // setMessages()'s
    QList<QMetaObject::Connection> m_modelConnections;
    DeviceInfo m_peer;
    EntryGeometry m_geometry;
    int m_current = -1;
    bool m_hasFocus = false;
    int m_hovered = -1;
    qint64 m_highlighted = 0; // row id
    qint64 m_menuRow = 0;     // row id of the entry whose menu is open
    QPointer<QMenu> m_menu;
    QHash<qint64, QPointer<MessageEntry>> m_open; // row id -> its widget
    QSet<qint64> m_asked;                          // opened through entryAt()
    QTimer m_syncTimer;
    QMetaObject::Connection m_focusConnection;
};

} // namespace ryvo
