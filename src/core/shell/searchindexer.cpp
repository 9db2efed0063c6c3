/*
 * Feeds stored rows into the search index in short steps driven by one single-shot timer, so at
 * most one step is ever waiting. step() indexes a batch and arms the timer again without delay
 * until a batch comes back empty; catchUp() does the same work in a loop for a search that needs
 * it now. beginBuild() only marks the work as a build, for the progress and the console lines, and
 * the rows take the same steps either way.
 */
#include "shell/searchindexer.h"

#include "common/console.h"
#include "store/chatdb.h"
#include "store/searchindex.h"

#include <algorithm>

namespace ryvo {

namespace {

// The floor keeps slow steps from shrinking the batch to nothing, the ceiling limits what a run of
// very fast ones can lead to.
constexpr int kMinRowsPerStep = 100;
constexpr int kMaxRowsPerStep = 50'000;

} // namespace

SearchIndexer::SearchIndexer(chatDB &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_timer(this)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SearchIndexer::step);
}

qint64 SearchIndexer::backlog() const
{
    SearchIndex *index = m_store.searchIndex();
    if (!index)
        return -1;
    const Result<qint64> newest = index->newestRowId();
    if (!newest)
        return -1;
    // A difference of ids, not a count: newest 1200 and indexed up to 1000 give 200 even if some
    // ids between are gone. The lower bound of 0 keeps -1 free for failure.
    return std::max<qint64>(0, *newest - index->indexedUpTo());
}

void SearchIndexer::start()
{
    SearchIndex *index = m_store.searchIndex();
    m_available = index != nullptr;
    if (!index)
        return;
    const qint64 waiting = backlog();
    // A backlog of -1 ends here too, unless the index asks to be rebuilt.
    if (waiting <= 0 && !index->needsRebuild())
        return;
    // A history the index never saw is built where it shows; a few rows left over from the last
    // run are simply followed.
    if (index->wasCreated() || waiting > kCatchUpRows || index->needsRebuild())
        beginBuild();
    m_timer.start(0);
}

void SearchIndexer::stop()
{
    m_timer.stop();
    m_building = false;
}

void SearchIndexer::historyChanged()
{
    // A timer already running is left alone. Restarting it at each message would keep pushing the
    // step back, and would slow a build whose next step is due at once.
    if (!m_timer.isActive())
        m_timer.start(kFollowDelay);
}

void SearchIndexer::beginBuild()
{
    SearchIndex *index = m_store.searchIndex();
    if (m_building || !index)
        return;
    m_building = true;
    m_buildFrom = index->indexedUpTo();
    m_builtRows = 0;
    m_percent = 0;
    m_buildClock.start();
    console(QStringLiteral("indexing the history for search"));
    emit progressed(0);
}

bool SearchIndexer::catchUp()
{
    SearchIndex *index = m_store.searchIndex();
    if (!index || index->needsRebuild() || m_building)
        return false;
    const qint64 waiting = backlog();
    if (waiting < 0)
        return false;
    if (waiting > kCatchUpRows) {
        beginBuild();
        m_timer.start(0);
        return false;
    }
    while (true) {
        // Repeats until a step finds nothing: with 300 rows waiting the first pass takes them and
        // the second returns 0.
        const Result<int> indexed = index->indexStep(int(kCatchUpRows));
        if (!indexed) {
            // step() decides whether a failed index is made anew, so it is called on instead of
            // handling that here.
            m_timer.start(0);
            return false;
        }
        if (*indexed == 0)
            return true;
    }
}

void SearchIndexer::step()
{
    SearchIndex *index = m_store.searchIndex();
    if (!index) {
        stop();
        return;
    }
    if (index->needsRebuild()) {
        console(QStringLiteral("the search index is made anew"));
        if (const Result<void> made = index->make(); !made) {
            console(QStringLiteral("search is not available: ") + made.error());
            stop();
            return;
        }
        // beginBuild() does nothing while a build is marked, and it has to read its starting point
        // from the new index.
        m_building = false;
        beginBuild();
    }

    QElapsedTimer clock;
    clock.start();
    const Result<int> indexed = index->indexStep(m_rowsPerStep);
    if (!indexed) {
        // Printed by the index; a statement that failed asks for a rebuild, tried once more here.
        if (index->needsRebuild())
            m_timer.start(kFollowDelay);
        else
            stop();
        return;
    }
    // At least 1, as it is a divisor below.
    const qint64 elapsedUs = std::max<qint64>(1, clock.nsecsElapsed() / 1000);
    // With 500 rows and a budget of 12000 us, a step of 48000 us leads to 125 rows next, and one
    // of 3000 us to 1000, where doubling stops it short of 2000.
    const qint64 budgetUs = std::chrono::microseconds(kStepBudget).count();
    // Toward the budget, at most doubling from one step to the next.
    m_rowsPerStep = int(std::clamp<qint64>(qint64(m_rowsPerStep) * budgetUs / elapsedUs, kMinRowsPerStep,
                                           std::min<qint64>(qint64(m_rowsPerStep) * 2, kMaxRowsPerStep)));

    if (*indexed > 0) {
        if (m_building) {
            m_builtRows += *indexed;
            const Result<qint64> newest = index->newestRowId();
            const qint64 span = newest ? *newest - m_buildFrom : 0;
            // Built from 1000 toward 5000, an index that reaches 2000 is at 25. Held at 99 here,
            // because 100 is sent only once a step finds nothing left.
            const int percent = span > 0 ? int(std::min<qint64>(99, (index->indexedUpTo() - m_buildFrom) * 100 / span)) : 99;
            if (percent != m_percent) {
                m_percent = percent;
                emit progressed(percent);
            }
        }
        m_timer.start(0);
        return;
    }
    if (m_building) {
        m_building = false;
        console(QStringLiteral("history indexed for search: %1 messages in %2 s")
                    .arg(m_builtRows)
                    .arg(double(m_buildClock.elapsed()) / 1000.0, 0, 'f', 1));
        emit progressed(100);
        emit built();
    }
}

} // namespace ryvo
