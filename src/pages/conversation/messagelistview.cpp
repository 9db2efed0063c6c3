#include "pages/conversation/messagelistview.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ryvo {

namespace {

// The same message, its delivery state aside.
bool sameMessage(const Message &a, const Message &b)
{
    return a.sourceName == b.sourceName && a.ipAddress == b.ipAddress && a.destIP == b.destIP && a.type == b.type
        && a.content == b.content && a.datetime == b.datetime;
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
    m_content->setObjectName(QStringLiteral("messageListContent"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    setWidget(m_content);
    m_geometry = entryGeometry(m_phone, width());
}

void MessageListView::setMessages(const QList<Message> &messages, const DeviceInfo &peer)
{
    const bool samePeer = peer.ipAddress == m_peer.ipAddress && peer.type == m_peer.type;
    m_peer = peer;
    if (!samePeer || messages.size() < m_messages.size()
        || !std::equal(m_messages.cbegin(), m_messages.cend(), messages.cbegin(), sameMessage)) {
        m_messages = messages;
        rebuild();
        return;
    }
    // Only appended, answered or given up: the entries already drawn stay, their ticks changed in
    // place.
    const QList<MessageEntry *> drawn = entries();
    for (qsizetype i = 0; i < m_messages.size() && i < drawn.size(); ++i) {
        if (m_messages[i].status != messages[i].status)
            drawn[i]->setStatus(messages[i].status);
    }
    for (qsizetype i = m_messages.size(); i < messages.size(); ++i)
        m_layout->insertWidget(m_layout->count() - 1, makeEntry(messages[i]));
    m_messages = messages;
}

void MessageListView::setDownloadActions(DownloadActions *downloads)
{
    if (downloads == m_downloads)
        return;
    m_downloads = downloads;
    rebuild();
}

MessageEntry *MessageListView::makeEntry(const Message &message)
{
    auto *entry = new MessageEntry(message, m_peer, m_geometry, m_downloads, m_content);
    connect(entry, &MessageEntry::sendAgainRequested, this, &MessageListView::sendAgainRequested);
    return entry;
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
    // Hidden while it is refilled, so a hundred entries are laid out once, not once each.
    m_content->setUpdatesEnabled(false);
    while (m_layout->count() > 1) {
        QLayoutItem *item = m_layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (const Message &message : std::as_const(m_messages))
        m_layout->insertWidget(m_layout->count() - 1, makeEntry(message));
    m_content->setUpdatesEnabled(true);
}

void MessageListView::jumpToEnd()
{
    if (!isVisible())
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void MessageListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Everything is accepted here so that a drop of anything but one file can be refused aloud.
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
    if (urls.size() != 1 || !urls.first().isLocalFile()) {
        emit dropRefused();
        return;
    }
    emit fileDropped(urls.first().toLocalFile());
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
