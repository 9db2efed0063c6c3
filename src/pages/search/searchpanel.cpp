/*
 * Searches the message history for the words in the field and lists the hits for choosing. Typing
 * restarts a timer whose end calls searchNow(), which stores the hits in m_hits and has showHits()
 * build the model's rows from them. Both lists must keep the same order and length, because
 * choose() turns a row of the view back into a hit by its number. The keyboard is handled at the
 * field: eventFilter() moves the list's current row and chooses it. One status line serves
 * indexing progress, errors and empty results.
 */
#include "pages/search/searchpanel.h"

#include "pages/search/searchresultdelegate.h"
#include "pages/search/searchresultsmodel.h"
#include "pages/style/controls.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "shell/homestate.h"
#include "shell/searchindexer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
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
    // Lets arrow keys, Enter and Escape act on the results while the cursor stays in the field.
    m_field->installEventFilter(this);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    m_status->setWordWrap(true);
    m_status->setFont(scaledFont(m_status->font(), 0.85));
    m_status->hide();

    m_model = new SearchResultsModel(this);
    m_results = new QListView(this);
    m_results->setObjectName(QStringLiteral("searchResults"));
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setUniformItemSizes(false);
    // The excerpts wrap to the list's width: its rows are measured again when it changes.
    m_results->setResizeMode(QListView::Adjust);
    m_results->setModel(m_model);
    m_results->setItemDelegate(new SearchResultDelegate(m_results));
    m_results->hide();
    connect(m_results, &QListView::activated, this, &SearchPanel::choose);
    connect(m_results, &QListView::clicked, this, &SearchPanel::choose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_field);
    layout->addWidget(m_status);
    layout->addWidget(m_results, 1);

    m_typingTimer.setSingleShot(true);
    m_typingTimer.setInterval(kTypingDelay);
    connect(&m_typingTimer, &QTimer::timeout, this, &SearchPanel::searchNow);
    // Each change starts the single-shot timer again, so a quick run of keys ends in one search,
    // kTypingDelay after the last.
    connect(m_field, &QLineEdit::textChanged, this, [this] { m_typingTimer.start(); });

    const SearchIndexer &indexer = m_home.chatHistory().searchIndexer();
    connect(&indexer, &SearchIndexer::progressed, this, &SearchPanel::showProgress);
    // A search made during indexing may have missed messages, so it is repeated; a blank field has
    // nothing to repeat.
    connect(&indexer, &SearchIndexer::built, this, [this] {
        if (!m_field->text().trimmed().isEmpty())
            searchNow();
    });
    // Indexing may have begun before this panel was created, so the current state is shown without
    // waiting for the next signal.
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

// Takes 0 to 100; at 100 the line disappears, so the same call both updates and ends the display.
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
    // Stopped after the field is cleared, not before: clearing it emits textChanged, which starts
    // the timer again.
    m_typingTimer.stop();
    m_hits.clear();
    m_model->setRows({});
    m_results->hide();
    // While indexing goes on, the line holds its progress and has to stay.
    if (!m_home.chatHistory().searchIndexer().isBuilding())
        m_status->hide();
}

void SearchPanel::searchNow()
{
    // A search made directly, by Enter for example, makes the pending one superfluous.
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
        // Earlier hits are dropped, so that old results do not stand under the error message.
        m_hits.clear();
        showHits();
        m_status->setText(tr("The history cannot be searched: %1").arg(found.error()));
        m_status->show();
        return;
    }
    m_hits = found->hits;
    showHits();
    // With an incomplete index, no hits does not yet mean no message, so the progress is shown
    // instead of the line below.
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
    QList<SearchResultsModel::Row> rows;
    rows.reserve(m_hits.size());
    for (const SearchHit &hit : std::as_const(m_hits))
        rows.append({hit, peerName(hit.stored.message)});
    m_model->setRows(std::move(rows));
    m_results->setVisible(!m_hits.isEmpty());
    // The first row becomes current, so Enter chooses a result without an arrow key being pressed
    // first.
    if (!m_hits.isEmpty())
        m_results->setCurrentIndex(m_model->index(0));
}

// Prefers the name the device list holds now, then the name stored in the message, and falls back
// to the bare address, so a peer that is no longer listed still gets a label.
QString SearchPanel::peerName(const Message &message) const
{
    const QString address = peerAddress(message);
    if (const DeviceInfoPtr peer = m_home.devices().find(address); peer && !peer->deviceName.isEmpty())
        return peer->deviceName;
    if (!message.ipAddress.isEmpty() && !message.sourceName.isEmpty())
        return message.sourceName;
    return address;
}

// Builds the text from alternating plain and marked pieces, with `at` as the end of what is
// already written. Marks count characters of the unescaped excerpt, so pieces are cut first and
// escaped afterwards: in "a<b" a mark at 2 of length 1 gives "a&lt;" and then the marked "b".
QString SearchPanel::markedHtml(const SearchHit &hit, const QColor &tint)
{
    const QString open = QStringLiteral("<span style=\"background-color:%1; font-weight:600\">").arg(tint.name());
    const QString close = QStringLiteral("</span>");
    QString html;
    qsizetype at = 0;
    for (const TextMark &mark : hit.marks) {
        // Marks have to come in rising order. One that overlaps its predecessor or runs past the
        // end is skipped, and its text stays unmarked: after a mark 0 to 4, one starting at 2 is
        // dropped.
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

// destIP wins where it is set; otherwise the message's ipAddress names the peer.
QString SearchPanel::peerAddress(const Message &message)
{
    return message.destIP.isEmpty() ? message.ipAddress : message.destIP;
}

void SearchPanel::choose(const QModelIndex &index)
{
    const int row = index.isValid() ? index.row() : -1;
    if (row < 0 || row >= m_hits.size())
        return;
    const StoredMessage &stored = m_hits.at(row).stored;
    // The address is a new string and the id is passed by value, so a slot may clear the panel,
    // and m_hits with it, during the signal.
    emit resultChosen(peerAddress(stored.message), stored.id);
}

// Returning true keeps the key from the field; keys not handled here go on to it as usual.
bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            emit closeRequested();
            return true;
        }
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && m_model->rowCount() > 0) {
            // Without a current row, row() is -1, so Down gives 0 and Up is clamped from -2 to 0.
            // At either end the selection stays: with 5 rows, Down on row 4 remains at 4.
            const int next = std::clamp(m_results->currentIndex().row() + (key->key() == Qt::Key_Down ? 1 : -1), 0,
                                        m_model->rowCount() - 1);
            m_results->setCurrentIndex(m_model->index(next));
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Words typed a moment ago are searched first; otherwise the row chosen with the arrows.
            if (m_typingTimer.isActive())
                searchNow();
            // With no results there is no valid index, and Enter does nothing, though it is still
            // consumed.
            if (m_results->currentIndex().isValid())
                choose(m_results->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ryvo
