#include "pages/search/searchpanel.h"

#include "pages/conversation/showtime.h"
#include "pages/style/controls.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "shell/homestate.h"
#include "shell/searchindexer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace ryvo {

SearchPanel::SearchPanel(HomeState &home, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
{
    setObjectName(QStringLiteral("searchPanel"));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(tr("Search messages"));
    m_field->setAccessibleName(tr("Search messages"));
    m_field->installEventFilter(this);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    m_status->setWordWrap(true);
    m_status->setFont(scaledFont(m_status->font(), 0.85));
    m_status->hide();

    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("searchResults"));
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_results->hide();
    connect(m_results, &QListWidget::itemActivated, this, &SearchPanel::choose);
    connect(m_results, &QListWidget::itemClicked, this, &SearchPanel::choose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_field);
    layout->addWidget(m_status);
    layout->addWidget(m_results, 1);

    m_typingTimer.setSingleShot(true);
    m_typingTimer.setInterval(kTypingDelay);
    connect(&m_typingTimer, &QTimer::timeout, this, &SearchPanel::searchNow);
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_typingTimer.start(); });

    const SearchIndexer &indexer = m_home.chatHistory().searchIndexer();
    connect(&indexer, &SearchIndexer::progressed, this, &SearchPanel::showProgress);
    connect(&indexer, &SearchIndexer::built, this, [this] {
        if (!m_field->text().trimmed().isEmpty())
            searchNow();
    });
    if (indexer.isBuilding())
        showProgress(indexer.percent());
}

void SearchPanel::showEvent(QShowEvent *event)
{
    // The clear button's icon is looked up in the icon theme, which takes longer than the rest of
    // the panel: it is asked for when the panel first shows (it starts hidden), not at start-up.
    if (!m_field->isClearButtonEnabled())
        m_field->setClearButtonEnabled(true);
    QWidget::showEvent(event);
}

void SearchPanel::showProgress(int percent)
{
    if (percent >= 100) {
        m_status->hide();
        return;
    }
    m_status->setText(tr("Preparing the history for search: %1 %").arg(percent));
    m_status->show();
}

void SearchPanel::clear()
{
    m_field->clear();
    m_typingTimer.stop();
    m_hits.clear();
    m_results->clear();
    m_results->hide();
    if (!m_home.chatHistory().searchIndexer().isBuilding())
        m_status->hide();
}

void SearchPanel::searchNow()
{
    m_typingTimer.stop();
    const QString text = m_field->text();
    if (text.trimmed().isEmpty()) {
        m_hits.clear();
        showHits();
        m_results->hide();
        return;
    }
    const Result<ChatHistory::SearchResult> found = m_home.chatHistory().search(text);
    if (!found) {
        m_hits.clear();
        showHits();
        m_status->setText(tr("The history cannot be searched: %1").arg(found.error()));
        m_status->show();
        return;
    }
    m_hits = found->hits;
    showHits();
    if (!found->complete) {
        showProgress(m_home.chatHistory().searchIndexer().percent());
    } else if (m_hits.isEmpty()) {
        m_status->setText(tr("No message holds these words."));
        m_status->show();
    } else {
        m_status->hide();
    }
}

void SearchPanel::showHits()
{
    m_results->clear();
    for (const SearchHit &hit : std::as_const(m_hits)) {
        auto *item = new QListWidgetItem(m_results);
        QWidget *row = resultRow(hit);
        item->setSizeHint(row->sizeHint());
        m_results->setItemWidget(item, row);
    }
    m_results->setVisible(!m_hits.isEmpty());
    if (!m_hits.isEmpty())
        m_results->setCurrentRow(0);
}

QWidget *SearchPanel::resultRow(const SearchHit &hit)
{
    const Message &message = hit.stored.message;
    const QString address = peerAddress(message);
    QString name;
    if (const DeviceInfoPtr peer = m_home.devices().find(address); peer && !peer->deviceName.isEmpty())
        name = peer->deviceName;
    else if (!message.ipAddress.isEmpty() && !message.sourceName.isEmpty())
        name = message.sourceName;
    else
        name = address;

    auto *row = new QWidget;
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(6, 5, 6, 5);
    layout->setSpacing(2);

    auto *top = new QHBoxLayout;
    auto *peer = new QLabel(name, row);
    peer->setObjectName(QStringLiteral("resultPeer"));
    peer->setTextFormat(Qt::PlainText);
    QFont bold = peer->font();
    bold.setBold(true);
    peer->setFont(bold);
    auto *time = new QLabel(getShowTime(message.datetime), row);
    time->setObjectName(QStringLiteral("resultTime"));
    time->setTextFormat(Qt::PlainText);
    time->setFont(scaledFont(time->font(), 0.85));
    QPalette grey = time->palette();
    grey.setColor(QPalette::WindowText, style::secondaryText(grey));
    time->setPalette(grey);
    top->addWidget(peer, 1);
    if (message.unverified) {
        // As in the conversation: the text may not be from the peer it is shown under.
        auto *mark = new QLabel(tr("not verified"), row);
        mark->setObjectName(QStringLiteral("resultUnverified"));
        mark->setTextFormat(Qt::PlainText);
        mark->setFont(scaledFont(mark->font(), 0.85));
        mark->setToolTip(tr("This message did not come over the secure channel from the identity this device knows "
                            "for its sender: it may not be from them."));
        mark->setAccessibleName(mark->toolTip());
        QPalette warning = mark->palette();
        warning.setColor(QPalette::WindowText, style::pick(warning, style::kIdentityWarningColour));
        mark->setPalette(warning);
        top->addWidget(mark);
    }
    top->addWidget(time);
    layout->addLayout(top);

    auto *text = new QLabel(row);
    text->setObjectName(QStringLiteral("resultText"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setText(markedHtml(hit, style::isDark(palette()) ? style::kFoundEntryColourOnDark : style::kFoundEntryColour));
    layout->addWidget(text);
    // Wrapped to the list's width (less a scroll bar), so the row's height follows its text. The
    // list may not be laid out yet (just shown): the panel's width less its margins.
    const QMargins margins = this->layout()->contentsMargins();
    const int width = std::max(120, this->width() - margins.left() - margins.right()
                                         - m_results->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    row->setFixedWidth(width);
    row->adjustSize();
    return row;
}

QString SearchPanel::markedHtml(const SearchHit &hit, const QColor &tint)
{
    const QString open = QStringLiteral("<span style=\"background-color:%1; font-weight:600\">").arg(tint.name());
    const QString close = QStringLiteral("</span>");
    QString html;
    qsizetype at = 0;
    for (const TextMark &mark : hit.marks) {
        if (mark.start < at || mark.start + mark.length > hit.excerpt.size())
            continue;
        html += hit.excerpt.mid(at, mark.start - at).toHtmlEscaped();
        html += open + hit.excerpt.mid(mark.start, mark.length).toHtmlEscaped() + close;
        at = mark.start + mark.length;
    }
    html += hit.excerpt.mid(at).toHtmlEscaped();
    // Line breaks of the message stay blanks in the one-line excerpt.
    html.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return html;
}

QString SearchPanel::peerAddress(const Message &message)
{
    return message.destIP.isEmpty() ? message.ipAddress : message.destIP;
}

void SearchPanel::choose(QListWidgetItem *item)
{
    const int row = m_results->row(item);
    if (row < 0 || row >= m_hits.size())
        return;
    const StoredMessage &stored = m_hits.at(row).stored;
    emit resultChosen(peerAddress(stored.message), stored.id);
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            emit closeRequested();
            return true;
        }
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && m_results->count() > 0) {
            const int next = std::clamp(m_results->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1), 0,
                                        m_results->count() - 1);
            m_results->setCurrentRow(next);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Words typed a moment ago are searched first; otherwise the row chosen with the arrows.
            if (m_typingTimer.isActive())
                searchNow();
            if (m_results->currentItem())
                choose(m_results->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ryvo
