/*
 * Shows a conversation as a list in which a few rows at a time carry a live MessageEntry widget,
 * opened as a persistent editor; the delegate stands for the rest. Scrolling, hovering, focus and
 * model changes lead to syncEntries(), directly or through a zero timer, which works out the rows
 * that need a widget, closes the others and opens the missing ones. Changes that move rows are
 * framed by anchor() and restore(), so the reader's place holds. Open entries, requests and the
 * highlight are kept by row id; the current and hovered entries are row numbers and must be
 * shifted when rows come or go.
 */
#include "pages/conversation/messagelistview.h"

#include "pages/conversation/messagedelegate.h"
#include "pages/style/controls.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

namespace ryvo {

namespace {

QLabel *loadingIndicator(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(scaledFont(label->font(), 0.85));
    style::followPalette(label, [label] {
        // Dropping the label's own palette first makes palette() return the inherited one. Without
        // this the secondary colour would be derived from the colour set by the previous run.
        label->setPalette(QPalette());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style::secondaryText(palette));
        label->setPalette(palette);
    });
    label->setFixedHeight(style::kHistoryLoadingHeight);
    label->hide();
    return label;
}

// A menu the entry opened, wherever it was asked for (its bubble, the list, the keyboard).
bool hasOpenMenu(const MessageEntry *entry)
{
    // The search is recursive, so a menu owned by a widget deep inside the entry counts as well.
    const QList<QMenu *> menus = entry->findChildren<QMenu *>();
    return std::any_of(menus.cbegin(), menus.cend(), [](const QMenu *menu) { return menu->isVisible(); });
}

void closeMenus(MessageEntry *entry)
{
    for (QMenu *menu : entry->findChildren<QMenu *>())
        menu->close();
}

// An invalid index gives no data and so 0, the value used throughout for "no row".
qint64 idOf(const QModelIndex &index)
{
    return index.data(ConversationModel::IdRole).toLongLong();
}

} // namespace

MessageListView::MessageListView(bool phone, QWidget *parent)
    : QListView(parent)
    , m_phone(phone)
    , m_delegate(new MessageDelegate(this))
{
    setObjectName(QStringLiteral("messageList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Anchors are pixel offsets that restore() adds to the scroll bar's value, so the bar has to
    // count pixels and not rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    // Moves must arrive with no button pressed, since mouseMoveEvent() opens the entry under the
    // pointer ahead of the click.
    setMouseTracking(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Messages"));
    // The entries lie on the window's background, as the page around them.
    viewport()->setBackgroundRole(QPalette::Window);
    setItemDelegate(m_delegate);
    // A row of another height can push rows into or out of view, so the set of open entries has to
    // be worked out again.
    connect(m_delegate, &QAbstractItemDelegate::sizeHintChanged, this, [this] { scheduleSync(); });
    // The connection is kept so that the destructor can cut it. The application's signal is used
    // because focus also moves between widgets inside the entries, where the list gets no focus
    // event.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget *, QWidget *now) { onFocusChanged(now); });
    m_olderIndicator = loadingIndicator(tr("Loading earlier messages…"), QStringLiteral("olderIndicator"), this);
    m_newerIndicator = loadingIndicator(tr("Loading newer messages…"), QStringLiteral("newerIndicator"), this);
    m_geometry = entryGeometry(m_phone, width());
    // Single shot with no delay: several scheduleSync() calls before control returns to the event
    // loop restart the same timer and end in one syncEntries().
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(0);
    connect(&m_syncTimer, &QTimer::timeout, this, &MessageListView::syncEntries);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MessageListView::onScrolled);
}

MessageListView::~MessageListView()
{
    // Child widgets are destroyed later, in the base destructor, and losing focus there would emit
    // focusChanged into an object whose own members are already gone.
    disconnect(m_focusConnection);
}

void MessageListView::setModel(ConversationModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    // Row ids and row numbers of the former model mean nothing in the new one, so what was
    // remembered by them goes before the switch.
    m_modelConnections.clear();
    m_open.clear();
    m_asked.clear();
    m_model = model;
    m_current = -1;
    m_delegate->forget();
    // Set before the view gets the model, because an item view asks its model for more rows by
    // itself.
    if (model)
        model->setFetchMoreEnabled(false);
    QListView::setModel(model);
    if (model) {
        // Where the reader looks is kept across the model's changes: taken before, put back after.
        auto kept = std::make_shared<Anchor>();
        auto keptCurrent = std::make_shared<qint64>(0);
        // Connected after QListView::setModel(), so for the same signal the view's own slots, such
        // as rowsInserted(), run before these lambdas. Restoring relies on that: the view already
        // knows the new rows when it is asked where the anchor lies.
        m_modelConnections = {
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                    [this, kept, keptCurrent] {
                        *kept = anchor();
                        *keptCurrent = m_current >= 0 && m_current < entryCount() ? m_model->at(m_current).id : 0;
                    }),
            connect(model, &QAbstractItemModel::modelReset, this,
                    [this, kept, keptCurrent] {
                        onModelReset();
                        // Found again by id, since a reset may put the same message on another
                        // row; a message that is gone leaves no current entry.
                        m_current = *keptCurrent != 0 ? m_model->rowOf(*keptCurrent) : -1;
                        if (kept->rowId != 0 && m_model->rowOf(kept->rowId) >= 0)
                            restore(*kept);
                        scheduleSync();
                    }),
            connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                    [this, kept](const QModelIndex &, int first, int) {
                        *kept = anchor();
                        // Appended below a view at its end: whoever follows the end scrolls.
                        if (first > 0 && first == entryCount() && isAtEnd())
                            *kept = {};
                    }),
            connect(model, &QAbstractItemModel::rowsInserted, this,
                    [this, kept] {
                        // An anchor emptied above leaves the scroll value alone, but restore()
                        // still lays the new rows out.
                        restore(*kept);
                        scheduleSync();
                    }),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, kept] { *kept = anchor(); }),
            connect(model, &QAbstractItemModel::rowsRemoved, this,
                    [this, kept] {
                        restore(*kept);
                        scheduleSync();
                    }),
            connect(model, &QAbstractItemModel::dataChanged, this, &MessageListView::onDataChanged),
        };
    }
    scheduleSync();
}

void MessageListView::onModelReset()
{
    // The view dropped every row's widget with the rows; a menu open on one goes with it.
    for (const QPointer<MessageEntry> &entry : std::as_const(m_open)) {
        // The pointer turns null when its widget is deleted, and the widget may go before or after
        // this runs.
        if (entry)
            closeMenus(entry);
    }
    m_open.clear();
    m_asked.clear();
    // The number belonged to the old rows; the next mouse move finds the row now under the
    // pointer.
    m_hovered = -1;
    m_delegate->forget();
}

void MessageListView::setPeer(const DeviceInfo &peer)
{
    // setMessages() passes the peer on every call, and without this return each of them would
    // close and rebuild the open entries for the same peer.
    if (peer.ipAddress == m_peer.ipAddress && peer.type == m_peer.type && peer.deviceName == m_peer.deviceName)
        return;
    m_peer = peer;
    if (m_model)
        m_model->setPeerName(peer.deviceName);
    // The entries show the peer's icon and, for a fetched offer, its name.
    redraw();
}

// Rebuilds everything that depends on peer, font or width: open entries are closed, measured
// heights dropped and the rows laid out again. restore() carries out the scheduled layout at once,
// and the sync reopens what is still wanted. close() also drops a request made through entryAt(),
// so such an entry returns only for another reason.
void MessageListView::redraw()
{
    const Anchor kept = anchor();
    // A copy of the keys, because close() removes from m_open while the loop runs.
    const QList<qint64> opened = m_open.keys();
    for (const qint64 id : opened)
        close(id);
    m_delegate->forget();
    scheduleDelayedItemsLayout();
    restore(kept);
    scheduleSync();
}

void MessageListView::setMessages(const QList<Message> &messages, const DeviceInfo &peer)
{
    if (!m_ownModel)
        m_ownModel = new ConversationModel(nullptr, this);
    QList<StoredMessage> rows;
    rows.reserve(messages.size());
    // Ids are positions counted from 1, since 0 means no row: three messages become 1, 2 and 3.
    // After a second call the same id therefore names the same position, not necessarily the same
    // message.
    for (const Message &message : messages)
        rows.append({qint64(rows.size()) + 1, message});
    if (m_model != m_ownModel)
        setModel(m_ownModel);
    // The peer's name reaches the model before the rows do, so they are not first shown under the
    // former name.
    setPeer(peer);
    m_ownModel->setRows(rows);
}

void MessageListView::setDownloadActions(DownloadActions *downloads)
{
    if (downloads == m_downloads)
        return;
    m_downloads = downloads;
    // An entry takes its DownloadActions when it is constructed, so those already open have to be
    // closed and built anew.
    redraw();
}

int MessageListView::entryCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

// An entry whose widget has been deleted counts as closed even while its key is still in m_open,
// so open() may make another.
bool MessageListView::isOpen(const QModelIndex &index) const
{
    const auto it = m_open.constFind(idOf(index));
    return it != m_open.constEnd() && !it->isNull();
}

// Gives the row a live widget. The delegate creates it through openPersistentEditor() and
// indexWidget() hands it back to be recorded under the row's id. Rows out of range, such as the -1
// for "not found", and rows already open are ignored, so callers need not check first.
void MessageListView::open(int row)
{
    if (!m_model || row < 0 || row >= entryCount())
        return;
    const qint64 id = m_model->at(row).id;
    if (isOpen(m_model->index(row)))
        return;
    const QModelIndex index = m_model->index(row);
    openPersistentEditor(index);
    auto *entry = qobject_cast<MessageEntry *>(indexWidget(index));
    if (!entry)
        return;
    // Recorded before entryResized(), which can scroll and so re-enter syncEntries(); that call
    // must find the row open rather than open it a second time.
    m_open.insert(id, entry);
    entry->installEventFilter(this);
    m_delegate->setEditorData(entry, index);
    entry->show();
    entryResized(entry);
}

// Also works for an id the model no longer has: the view is then not asked to close anything, but
// the records are still dropped.
void MessageListView::close(qint64 rowId)
{
    if (MessageEntry *entry = m_open.value(rowId)) {
        closeMenus(entry);
        // The view may delete a closed editor only on a later pass of the event loop, and until
        // then it would stay drawn over the row.
        entry->hide();
    }
    const int row = m_model ? m_model->rowOf(rowId) : -1;
    if (row >= 0)
        closePersistentEditor(m_model->index(row));
    m_open.remove(rowId);
    m_asked.remove(rowId);
}

MessageEntry *MessageListView::entryAt(int row)
{
    if (!m_model || row < 0 || row >= entryCount())
        return nullptr;
    executeDelayedItemsLayout();
    open(row);
    // The request keeps the entry open while its row is on screen. Once the row is scrolled away,
    // the next sync may close it, and the request goes with it.
    m_asked.insert(m_model->at(row).id);
    return m_open.value(m_model->at(row).id);
}

QList<MessageEntry *> MessageListView::openEntries() const
{
    QList<MessageEntry *> result;
    for (const QPointer<MessageEntry> &entry : m_open) {
        if (entry)
            result.append(entry);
    }
    return result;
}

// Replaces the row's height by what the live widget needs. Stopping when the two agree ends the
// chain in which a new height causes a layout and the layout another request.
void MessageListView::entryResized(MessageEntry *entry)
{
    if (!m_model)
        return;
    const int row = m_model->rowOf(entry->rowId());
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row);
    const int height = entry->sizeHint().height();
    if (m_delegate->sizeHint(QStyleOptionViewItem(), index).height() == height)
        return;
    // The new height is stored before sizeHintChanged, as the view asks the delegate for it when
    // laying out. The anchor is still taken from the old layout.
    m_delegate->setMeasuredHeight(entry->rowId(), height);
    const Anchor kept = anchor();
    emit m_delegate->sizeHintChanged(index);
    restore(kept);
}

bool MessageListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // The filter sees the request before the entry has handled it, so its size hint is read
        // one event-loop pass later. With the entry as context, the call is dropped if the entry
        // is deleted meanwhile.
        if (auto *entry = qobject_cast<MessageEntry *>(watched))
            QTimer::singleShot(0, entry, [this, entry] { entryResized(entry); });
    }
    return QListView::eventFilter(watched, event);
}

void MessageListView::scheduleSync()
{
    m_syncTimer.start();
}

// Works out which rows need a widget: on screen, files and rows asked for through entryAt();
// anywhere, the hovered row, the one whose menu is open, and one holding the focus. The rest are
// closed first, then missing ones opened, so few widgets exist however long the conversation is.
void MessageListView::syncEntries()
{
    if (!m_model)
        return;
    executeDelayedItemsLayout();
    QSet<qint64> wanted;
    const int rows = entryCount();
    if (rows > 0) {
        const QRect shown = viewport()->rect();
        int first = indexAt(QPoint(0, 0)).row();
        if (first < 0)
            first = 0;
        for (int row = first; row < rows; ++row) {
            const QRect rect = visualRect(m_model->index(row));
            // Rows run downwards, so the first one starting below the viewport ends the search.
            if (rect.top() > shown.bottom())
                break;
            if (!rect.intersects(shown))
                continue;
            // A file's buttons work from the first click.
            if (m_model->at(row).message.type != QLatin1String(Message::kTextType))
                wanted.insert(m_model->at(row).id);
            if (m_asked.contains(m_model->at(row).id))
                wanted.insert(m_model->at(row).id);
        }
    }
    if (m_hovered >= 0 && m_hovered < rows)
        wanted.insert(m_model->at(m_hovered).id);
    if (m_menu)
        wanted.insert(m_menuRow);
    QWidget *focus = QApplication::focusWidget();
    for (auto it = m_open.cbegin(); it != m_open.cend(); ++it) {
        // Closing such an entry would take the focus or the menu away from the user, so it stays
        // even when scrolled out of view.
        if (*it && ((focus && (*it)->isAncestorOf(focus)) || hasOpenMenu(*it)))
            wanted.insert(it.key());
    }
    const QList<qint64> opened = m_open.keys();
    for (const qint64 id : opened) {
        if (wanted.contains(id))
            continue;
        close(id);
    }
    for (const qint64 id : std::as_const(wanted))
        open(m_model->rowOf(id));
}

// Notes the row at the viewport's top edge and how far its top lies from that edge: a row scrolled
// 12 pixels out gives -12. With no row there the anchor is empty, with id 0.
MessageListView::Anchor MessageListView::anchor() const
{
    if (!m_model || entryCount() == 0)
        return {};
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid())
        return {};
    return {idOf(top), visualRect(top).top()};
}

void MessageListView::restore(const Anchor &anchor)
{
    // Done even for an empty anchor, so callers can count on a current layout afterwards.
    layOutNow();
    if (!m_model || anchor.rowId == 0)
        return;
    const int row = m_model->rowOf(anchor.rowId);
    if (row < 0)
        return;
    const int top = visualRect(m_model->index(row)).top();
    // Scrolls by as much as the row has moved. If a row at -12 gets 120 pixels of rows inserted
    // above it, its top is now 108; 108 - (-12) adds 120 to the bar and puts it back at -12.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + top - anchor.offset);
}

void MessageListView::layOutNow()
{
    executeDelayedItemsLayout();
}

void MessageListView::updateGeometries()
{
    QListView::updateGeometries();
    placeIndicators();
}

// Refreshes the live widget where there is one and repaints the row. It is also called directly
// for a single row when its current or highlighted mark changes without any change in the model.
void MessageListView::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex index = m_model->index(row);
        if (QWidget *entry = indexWidget(index))
            m_delegate->setEditorData(entry, index);
        update(index);
    }
}

void MessageListView::setCurrentEntry(int index)
{
    const int count = entryCount();
    const int before = m_current;
    // Clamping lets the key handler pass a step too far: with 5 entries, Down on row 4 asks for 5
    // and stays on 4, and Up on row 0 asks for -1 and stays on 0.
    m_current = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    if (before >= 0 && before < count)
        onDataChanged(m_model->index(before), m_model->index(before));
    if (m_current >= 0) {
        onDataChanged(m_model->index(m_current), m_model->index(m_current));
        scrollTo(m_model->index(m_current), QAbstractItemView::EnsureVisible);
    }
    scheduleSync();
}

void MessageListView::onFocusChanged(QWidget *now)
{
    const bool inside = now && (now == this || isAncestorOf(now));
    // A click into a bubble's text puts the keyboard on that entry.
    int current = m_current;
    if (inside && now != this) {
        for (const QPointer<MessageEntry> &entry : std::as_const(m_open)) {
            if (entry && entry->isAncestorOf(now) && m_model)
                current = m_model->rowOf(entry->rowId());
        }
    }
    // Focus changes anywhere in the application arrive here, so rows are redrawn only when the
    // list gained or lost the focus or another entry became current.
    const bool changed = inside != m_hasFocus || current != m_current;
    m_hasFocus = inside;
    if (changed) {
        const int before = m_current;
        m_current = current;
        if (m_model && before >= 0 && before < entryCount())
            onDataChanged(m_model->index(before), m_model->index(before));
        if (m_model && m_current >= 0 && m_current < entryCount())
            onDataChanged(m_model->index(m_current), m_model->index(m_current));
    }
    // An entry held open by the focus inside it may now be closed.
    if (!inside)
        scheduleSync();
}

void MessageListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // Without a valid current entry the keyboard starts on the newest row, the last one. In an
    // empty list this gives -1, which setCurrentEntry() keeps.
    if (m_current < 0 || m_current >= entryCount())
        m_current = entryCount() - 1;
    m_hasFocus = true;
    setCurrentEntry(m_current);
}

void MessageListView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    onFocusChanged(QApplication::focusWidget());
}

bool MessageListView::leaveFocus(bool next)
{
    // Focus goes to the list first, so that the step to the next or previous widget does not start
    // from inside an entry.
    setFocus(Qt::OtherFocusReason);
    return focusNextPrevChild(next);
}

void MessageListView::keyPressEvent(QKeyEvent *event)
{
    const int count = entryCount();
    // Arrow and navigation keys can carry the keypad modifier, on macOS for one, and would
    // otherwise fail the comparisons with no modifier.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        openCurrentMenu();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        if (m_current >= 0 && m_current < count) {
            // Taken from the model, so the whole text is copied even where the bubble shows it
            // cut. On a file the key is consumed and the clipboard left as it was.
            const Message &message = m_model->at(m_current).message;
            if (message.type == QLatin1String(Message::kTextType))
                QApplication::clipboard()->setText(message.content);
        }
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && count > 0) {
        // Handled here because the keyboard's entry is m_current, not the view's own current index
        // that QListView would move.
        switch (event->key()) {
        case Qt::Key_Up:
            setCurrentEntry(m_current - 1);
            event->accept();
            return;
        case Qt::Key_Down:
            setCurrentEntry(m_current + 1);
            event->accept();
            return;
        case Qt::Key_Home:
            setCurrentEntry(0);
            event->accept();
            return;
        case Qt::Key_End:
            setCurrentEntry(count - 1);
            event->accept();
            return;
        default:
            break;
        }
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // An ignored key event passes on to the parent widget instead of being used by QListView.
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

int MessageListView::rowAt(const QPoint &viewportPosition) const
{
    return indexAt(viewportPosition).row();
}

QMenu *MessageListView::openMenuAt(int row, const QPoint &globalPosition)
{
    MessageEntry *entry = nullptr;
    if (m_model && row >= 0 && row < entryCount()) {
        open(row);
        entry = m_open.value(m_model->at(row).id);
    }
    if (!entry)
        return nullptr;
    // Noted before the menu opens, so that a sync running while it is shown keeps the entry that
    // owns it.
    m_menuRow = entry->rowId();
    m_menu = entry->openMenu(globalPosition);
    // Once the menu is gone, nothing may hold its entry open any more, so the rows are checked
    // again.
    if (m_menu)
        connect(m_menu, &QObject::destroyed, this, &MessageListView::scheduleSync);
    return m_menu;
}

void MessageListView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // The keyboard's menu key: some platforms send this as well as the key itself, placed where
    // the mouse happens to be. The entry's own menu beside it is the one meant.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // If the key press has already opened the menu, this second event must not open another.
        if (!m_menu || !m_menu->isVisible())
            openCurrentMenu();
        return;
    }
    const int row = rowAt(viewport()->mapFromGlobal(event->globalPos()));
    if (row >= 0)
        openMenuAt(row, event->globalPos());
}

void MessageListView::openCurrentMenu()
{
    if (!m_model || m_current < 0 || m_current >= entryCount())
        return;
    // Scrolled into view first, because menuPosition() is taken from where the entry's widget
    // lies.
    scrollTo(m_model->index(m_current), QAbstractItemView::EnsureVisible);
    open(m_current);
    MessageEntry *entry = m_open.value(m_model->at(m_current).id);
    if (entry)
        openMenuAt(m_current, entry->menuPosition());
}

void MessageListView::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (row != m_hovered) {
        m_hovered = row;
        // Opened at once, so that the press that follows lands in the entry's own text.
        open(row);
        scheduleSync();
    }
    QListView::mouseMoveEvent(event);
}

void MessageListView::mousePressEvent(QMouseEvent *event)
{
    // Looked up before setFocus(), which can scroll to the current entry and so bring another row
    // under the same position.
    const int row = rowAt(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    if (row >= 0)
        setCurrentEntry(row);
    event->accept();
}

void MessageListView::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    // Leaving for one of the entry's own widgets is not leaving the entry.
    const QPoint inside = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(inside)) {
        m_hovered = -1;
        scheduleSync();
    }
}

bool MessageListView::viewportEvent(QEvent *event)
{
    // Tooltips and hovering belong to the entries' own widgets.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QListView::viewportEvent(event);
}

void MessageListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // Before the rows scrolled in are drawn, so a file on screen shows its buttons from the first frame.
    syncEntries();
}

void MessageListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    // The keyboard stays on the entry it was on, the mouse's entry is the one under it.
    if (m_current >= start)
        m_current += end - start + 1;
    if (m_hovered >= start)
        m_hovered += end - start + 1;
}

void MessageListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    for (int row = start; row <= end; ++row) {
        // The ids must be read now, while the model still has the rows. The base call at the end
        // lets go of the widgets themselves.
        const qint64 id = m_model->at(row).id;
        if (m_open.value(id))
            closeMenus(m_open.value(id));
        m_open.remove(id);
        m_asked.remove(id);
        m_delegate->forget(id);
    }
    // The rows below move up under a pointer that did not move, so the hovered row is unknown
    // until the next mouse move.
    if (m_hovered >= start)
        m_hovered = -1;
    // entryCount() still includes the rows being removed. Of 10 rows, removing 3 to 5 turns
    // current 8 into 5, and current 4 into 3, the row that takes its place. Removing 7 to 9 turns
    // current 8 into min(7, 6) = 6, the new last row; removing all gives -1.
    if (m_current > end)
        m_current -= end - start + 1;
    else if (m_current >= start)
        m_current = std::min(start, entryCount() - (end - start + 1) - 1);
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void MessageListView::jumpToEnd()
{
    if (!isVisible())
        return;
    // The bar's maximum is out of date until pending rows are laid out, and the jump would stop
    // short.
    layOutNow();
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

bool MessageListView::isAtEnd() const
{
    const QScrollBar *bar = verticalScrollBar();
    // A list too short to scroll has value and maximum equal, so it counts as being at its end.
    return bar->value() >= bar->maximum();
}

void MessageListView::placeIndicators()
{
    // The view can call updateGeometries() while the constructor is still setting it up, before
    // the labels exist.
    if (!m_olderIndicator || !m_newerIndicator)
        return;
    const QRect area = viewport()->geometry();
    // The labels lie just outside the viewport, in the margins setLoading() makes for them.
    // QRect::bottom() is the last row of pixels inside, hence the + 1 below.
    m_olderIndicator->setGeometry(area.left(), area.top() - style::kHistoryLoadingHeight, area.width(),
                                  style::kHistoryLoadingHeight);
    m_newerIndicator->setGeometry(area.left(), area.bottom() + 1, area.width(), style::kHistoryLoadingHeight);
}

void MessageListView::setLoading(Edge edge, bool loading)
{
    QLabel *indicator = edge == Edge::Top ? m_olderIndicator : m_newerIndicator;
    // isVisibleTo() tells whether the label was shown or hidden on purpose, so this also works
    // while the list itself is not on screen.
    if (indicator->isVisibleTo(this) == loading)
        return;
    QScrollBar *bar = verticalScrollBar();
    // Measured before the margins change the viewport's height and with it the bar's maximum.
    const int fromBottom = bar->maximum() - bar->value();
    indicator->setVisible(loading);
    // The indicator takes its room from the list's edge, as a row of its own would.
    setViewportMargins(0, m_olderIndicator->isVisibleTo(this) ? style::kHistoryLoadingHeight : 0, 0,
                       m_newerIndicator->isVisibleTo(this) ? style::kHistoryLoadingHeight : 0);
    placeIndicators();
    layOutNow();
    if (edge == Edge::Bottom && loading)
        bar->setValue(bar->maximum());
    else if (edge == Edge::Bottom)
        bar->setValue(std::min(bar->value(), bar->maximum()));
    else if (!loading)
        bar->setValue(bar->maximum() - fromBottom);
    if (loading && isVisible())
        indicator->repaint();
}

bool MessageListView::isLoading(Edge edge) const
{
    return (edge == Edge::Top ? m_olderIndicator : m_newerIndicator)->isVisibleTo(this);
}

void MessageListView::highlightRow(int row)
{
    const qint64 before = m_highlighted;
    // Kept as an id, so the highlight stays with its message when rows are inserted or removed. A
    // row out of range, such as -1, clears it.
    m_highlighted = m_model && row >= 0 && row < entryCount() ? m_model->at(row).id : 0;
    if (m_model && before != 0 && m_model->rowOf(before) >= 0)
        onDataChanged(m_model->index(m_model->rowOf(before)), m_model->index(m_model->rowOf(before)));
    if (m_highlighted == 0)
        return;
    // Centring needs the final row positions, so pending layout is carried out first.
    layOutNow();
    onDataChanged(m_model->index(row), m_model->index(row));
    scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
}

int MessageListView::highlightedRow() const
{
    return m_model && m_highlighted != 0 ? m_model->rowOf(m_highlighted) : -1;
}

void MessageListView::onScrolled(int value)
{
    const QScrollBar *bar = verticalScrollBar();
    // When nothing can be scrolled, minimum and maximum coincide and the value would count as the
    // top, so neither signal is sent.
    if (bar->maximum() <= bar->minimum())
        return;
    if (value == bar->minimum())
        emit reachedTop();
    else if (value == bar->maximum())
        emit reachedBottom();
}

void MessageListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Everything is accepted here so that a drop of anything but local files can be refused aloud.
    event->acceptProposedAction();
}

void MessageListView::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void MessageListView::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    QStringList paths;
    for (const QUrl &url : urls) {
        // One item that is not a local file refuses the whole drop: two files and a web link give
        // dropRefused and no filesDropped. A drop without any URLs, such as plain text, ends in
        // the empty check below.
        if (!url.isLocalFile()) {
            emit dropRefused();
            return;
        }
        paths.append(url.toLocalFile());
    }
    if (paths.isEmpty()) {
        emit dropRefused();
        return;
    }
    emit filesDropped(paths);
}

void MessageListView::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    // Another font: every row measured again, and the open entries laid out in it.
    if (event->type() == QEvent::FontChange)
        redraw();
}

void MessageListView::resizeEvent(QResizeEvent *event)
{
    // The width of the whole list, so a scroll bar coming or going does not lay the entries out again.
    const EntryGeometry geometry = entryGeometry(m_phone, width());
    const bool relaid = geometry.labelWidth != m_geometry.labelWidth || geometry.deviceIconSize != m_geometry.deviceIconSize;
    // Taken before the geometry changes. redraw() restores the place too, but the base class then
    // handles the new size, so it is restored once more at the end.
    const Anchor kept = anchor();
    if (relaid) {
        m_geometry = geometry;
        redraw();
    }
    QListView::resizeEvent(event);
    placeIndicators();
    if (relaid)
        restore(kept);
    // A taller viewport can uncover rows without any scrolling, and their files need their
    // widgets.
    scheduleSync();
}

} // namespace ryvo
