#include "pages/conversation/messagelistview.h"

#include "pages/style/controls.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QVBoxLayout>

#include <optional>

namespace ryvo {

namespace {

QLabel *loadingIndicator(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(scaledFont(label->font(), 0.85));
    style::followPalette(label, [label] {
        label->setPalette(QPalette());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style::secondaryText(palette));
        label->setPalette(palette);
    });
    label->setFixedHeight(style::kHistoryLoadingHeight);
    label->hide();
    return label;
}

} // namespace

MessageListView::MessageListView(bool phone, QWidget *parent)
    : QScrollArea(parent)
    , m_phone(phone)
    , m_content(new QWidget)
    , m_layout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("messageList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Messages"));
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget *, QWidget *now) { onFocusChanged(now); });
    m_content->setObjectName(QStringLiteral("messageListContent"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_olderIndicator = loadingIndicator(tr("Loading earlier messages…"), QStringLiteral("olderIndicator"), m_content);
    m_newerIndicator = loadingIndicator(tr("Loading newer messages…"), QStringLiteral("newerIndicator"), m_content);
    m_layout->addWidget(m_olderIndicator);
    m_layout->addWidget(m_newerIndicator);
    m_layout->addStretch(1);
    setWidget(m_content);
    m_geometry = entryGeometry(m_phone, width());
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MessageListView::onScrolled);
}

MessageListView::~MessageListView()
{
    disconnect(m_focusConnection);
}

void MessageListView::setModel(ConversationModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        m_modelConnections = {
            connect(model, &QAbstractItemModel::modelReset, this, &MessageListView::rebuild),
            connect(model, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex &, int first, int last) { onRowsInserted(first, last); }),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    [this](const QModelIndex &, int first, int last) { onRowsAboutToBeRemoved(first, last); }),
            connect(model, &QAbstractItemModel::dataChanged, this, &MessageListView::onDataChanged),
        };
    }
    rebuild();
}

void MessageListView::setPeer(const DeviceInfo &peer)
{
    // Entries show the peer's icon and, for a fetched offer, its name.
    if (peer.ipAddress == m_peer.ipAddress && peer.type == m_peer.type && peer.deviceName == m_peer.deviceName)
        return;
    m_peer = peer;
    rebuild();
}

void MessageListView::setMessages(const QList<Message> &messages, const DeviceInfo &peer)
{
    if (!m_ownModel)
        m_ownModel = new ConversationModel(nullptr, this);
    QList<StoredMessage> rows;
    rows.reserve(messages.size());
    for (const Message &message : messages)
        rows.append({qint64(rows.size()) + 1, message});
    m_peer = peer;
    if (m_model != m_ownModel)
        setModel(m_ownModel);
    m_ownModel->setRows(rows);
}

void MessageListView::setDownloadActions(DownloadActions *downloads)
{
    if (downloads == m_downloads)
        return;
    m_downloads = downloads;
    rebuild();
}

MessageEntry *MessageListView::makeEntry(int row)
{
    Message message = m_model->at(row).message;
    message.via = m_model->index(row).data(ConversationModel::ViaRole).toString();
    auto *entry = new MessageEntry(message, m_peer, m_geometry, m_downloads, m_content);
    entry->setRowId(m_model->at(row).id);
    entry->setFetched(m_model->fetchedAt(row));
    connect(entry, &MessageEntry::sendAgainRequested, this, &MessageListView::sendAgainRequested);
    connect(entry, &MessageEntry::cancelSendingRequested, this, &MessageListView::cancelSendingRequested);
    // Shown now rather than when the layout gets round to it: an entry not yet shown takes no
    // room, and the positions read right after adding (keeping the view in place, scrolling to
    // a marked entry) would leave it out.
    entry->setVisible(true);
    return entry;
}

MessageListView::Anchor MessageListView::anchor() const
{
    const int top = verticalScrollBar()->value();
    for (MessageEntry *entry : entries()) {
        if (entry->geometry().bottom() >= top)
            return {entry, entry->y() - top};
    }
    return {};
}

void MessageListView::restore(const Anchor &anchor)
{
    layOutNow();
    if (anchor.entry)
        verticalScrollBar()->setValue(anchor.entry->y() - anchor.offset);
}

void MessageListView::onRowsInserted(int first, int last)
{
    const Anchor kept = anchor();
    const bool atEnd = !entries().isEmpty() && isAtEnd();
    m_content->setUpdatesEnabled(false);
    for (int row = first; row <= last; ++row)
        m_layout->insertWidget(firstEntryIndex() + row, makeEntry(row));
    // The keyboard stays on the entry it was on.
    if (m_current >= first)
        m_current += last - first + 1;
    if (first > 0 && atEnd)
        layOutNow(); // appended below a view at its end: whoever follows the end scrolls
    else
        restore(kept);
    m_content->setUpdatesEnabled(true);
}

void MessageListView::onRowsAboutToBeRemoved(int first, int last)
{
    const Anchor kept = anchor();
    m_content->setUpdatesEnabled(false);
    for (int row = last; row >= first; --row) {
        QLayoutItem *item = m_layout->takeAt(firstEntryIndex() + row);
        delete item->widget();
        delete item;
    }
    if (m_current > last)
        m_current -= last - first + 1;
    else if (m_current >= first)
        m_current = std::min(first, int(entries().size()) - 1);
    restore(kept);
    m_content->setUpdatesEnabled(true);
}

void MessageListView::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QList<MessageEntry *> drawn = entries();
    for (int row = topLeft.row(); row <= bottomRight.row() && row < drawn.size(); ++row) {
        MessageEntry *entry = drawn.at(row);
        const Message &message = m_model->at(row).message;
        if (entry->message().status != message.status)
            entry->setStatus(message.status);
        entry->setFetched(m_model->fetchedAt(row));
    }
}

int MessageListView::endIndex() const
{
    return m_layout->count() - 2;
}

void MessageListView::layOutNow()
{
    m_layout->activate();
    // The scroll area sizes its widget and its range when it handles the layout request.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
}

QList<MessageEntry *> MessageListView::entries() const
{
    QList<MessageEntry *> result;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto *entry = qobject_cast<MessageEntry *>(m_layout->itemAt(i)->widget()))
            result.append(entry);
    }
    return result;
}

void MessageListView::rebuild()
{
    // The keyboard stays on the same row when it is still there.
    const QList<MessageEntry *> before = entries();
    const qint64 current = m_current >= 0 && m_current < before.size() ? before.at(m_current)->rowId() : 0;
    // The row at the top of the view stays there when it is still shown (the peer renamed, the
    // entries laid out for another width).
    const Anchor top = anchor();
    const qint64 topRow = top.entry ? top.entry->rowId() : 0;
    // Hidden while it is refilled, so a hundred entries are laid out once, not once each.
    m_content->setUpdatesEnabled(false);
    for (int i = m_layout->count() - 1; i >= 0; --i) {
        if (auto *entry = qobject_cast<MessageEntry *>(m_layout->itemAt(i)->widget())) {
            delete m_layout->takeAt(i);
            delete entry;
        }
    }
    const int rows = m_model ? m_model->rowCount() : 0;
    for (int row = 0; row < rows; ++row)
        m_layout->insertWidget(endIndex(), makeEntry(row));
    m_content->setUpdatesEnabled(true);
    m_current = current != 0 && m_model ? m_model->rowOf(current) : -1;
    if (topRow != 0 && m_model && m_model->rowOf(topRow) >= 0)
        restore({entries().at(m_model->rowOf(topRow)), top.offset});
    showCurrent();
}

void MessageListView::setCurrentEntry(int index)
{
    const int count = int(entries().size());
    m_current = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    showCurrent();
    if (m_current >= 0)
        ensureWidgetVisible(entries().at(m_current), 0, 0);
}

void MessageListView::showCurrent()
{
    const QList<MessageEntry *> all = entries();
    for (qsizetype i = 0; i < all.size(); ++i)
        all.at(i)->setCurrent(m_hasFocus && i == m_current);
}

void MessageListView::onFocusChanged(QWidget *now)
{
    const bool inside = now && (now == this || isAncestorOf(now));
    // A click into a bubble's text puts the keyboard on that entry.
    if (inside && now != this) {
        const QList<MessageEntry *> all = entries();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i)->isAncestorOf(now))
                m_current = int(i);
        }
    }
    m_hasFocus = inside;
    showCurrent();
}

void MessageListView::focusInEvent(QFocusEvent *event)
{
    QScrollArea::focusInEvent(event);
    if (m_current < 0 || m_current >= entries().size())
        m_current = int(entries().size()) - 1;
    m_hasFocus = true;
    setCurrentEntry(m_current);
}

bool MessageListView::leaveFocus(bool next)
{
    setFocus(Qt::OtherFocusReason);
    return focusNextPrevChild(next);
}

void MessageListView::keyPressEvent(QKeyEvent *event)
{
    const int count = int(entries().size());
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        openCurrentMenu();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        if (m_current >= 0 && m_current < count)
            entries().at(m_current)->copyText();
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && count > 0) {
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
    QScrollArea::keyPressEvent(event);
}

void MessageListView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // The keyboard's menu key: some platforms send this as well as the key itself, placed where
    // the mouse happens to be. The entry's own menu beside it is the one meant.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (!m_menu || !m_menu->isVisible())
            openCurrentMenu();
        return;
    }
    QScrollArea::contextMenuEvent(event);
}

void MessageListView::openCurrentMenu()
{
    const QList<MessageEntry *> all = entries();
    if (m_current < 0 || m_current >= all.size())
        return;
    MessageEntry *entry = all.at(m_current);
    ensureWidgetVisible(entry, 0, 0);
    m_menu = entry->openMenu(entry->menuPosition());
}

void MessageListView::jumpToEnd()
{
    if (!isVisible())
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

bool MessageListView::isAtEnd() const
{
    const QScrollBar *bar = verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void MessageListView::setLoading(Edge edge, bool loading)
{
    QWidget *indicator = edge == Edge::Top ? m_olderIndicator : m_newerIndicator;
    if (indicator->isVisibleTo(m_content) == loading)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int fromBottom = bar->maximum() - bar->value();
    indicator->setVisible(loading);
    layOutNow();
    // Shown at the top, it pushes the entries down under the reader's eyes; at the bottom, the
    // view follows it into sight.
    if (edge == Edge::Bottom && loading)
        bar->setValue(bar->maximum());
    else if (edge == Edge::Bottom)
        bar->setValue(std::min(bar->value(), bar->maximum()));
    else if (!loading)
        bar->setValue(bar->maximum() - fromBottom);
    if (loading && isVisible())
        viewport()->repaint();
}

bool MessageListView::isLoading(Edge edge) const
{
    return (edge == Edge::Top ? m_olderIndicator : m_newerIndicator)->isVisibleTo(m_content);
}

void MessageListView::highlightRow(int row)
{
    if (m_highlighted)
        m_highlighted->setHighlighted(false);
    m_highlighted = nullptr;
    const QList<MessageEntry *> drawn = entries();
    if (row < 0 || row >= drawn.size())
        return;
    m_highlighted = drawn.at(row);
    m_highlighted->setHighlighted(true);
    layOutNow();
    ensureWidgetVisible(m_highlighted, 0, std::max(0, (viewport()->height() - m_highlighted->height()) / 2));
}

int MessageListView::highlightedRow() const
{
    return m_highlighted ? int(entries().indexOf(m_highlighted.data())) : -1;
}

void MessageListView::onScrolled(int value)
{
    const QScrollBar *bar = verticalScrollBar();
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

void MessageListView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The width of the whole list, so a scroll bar coming or going does not lay the entries out again.
    const EntryGeometry geometry = entryGeometry(m_phone, width());
    if (geometry.labelWidth != m_geometry.labelWidth || geometry.deviceIconSize != m_geometry.deviceIconSize) {
        m_geometry = geometry;
        rebuild();
    }
}

} // namespace ryvo
