#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>

namespace ryvo {

class chatDB;

// Keeps the search index of the history store (SearchIndex) up to date, on the event loop of the
// store's thread (the history's store thread in the program), without ever holding it for long:
// the index grows in steps, each indexing as many rows as fit in about kStepBudget, with the loop
// free between two steps. isBuilding(), percent() and isAvailable() may be asked from any thread;
// everything else runs on the store's thread, and the signals come from there.
//
// - A file opened with rows the index does not cover yet (a history of an earlier version, a
//   build cut short by the end of the program) is built: the console lines "indexing the history
//   for search" and, at the end, "history indexed for search: N messages in S s", and progressed()
//   in between.
// - Messages stored later are indexed kFollowDelay after they were stored, together with those
//   stored meanwhile; a search first indexes what is still waiting (catchUp()).
// - An index that a failing statement left unreliable is made anew and built again.
class SearchIndexer : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kStepBudget{12};
    static constexpr std::chrono::milliseconds kFollowDelay{1000};
    // At most this many waiting rows are indexed at once before a search (a fraction of a
    // second); beyond it the search finds what is indexed while the rest is built in steps.
    static constexpr qint64 kCatchUpRows = 20'000;

    explicit SearchIndexer(chatDB &store, QObject *parent = nullptr);

    // Looks at the freshly opened store and starts what it needs.
    void start();
    // Stops every step; the store may be closed after this.
    void stop();
    // Rows were stored or deleted: the index follows a moment later.
    void historyChanged();
    // Indexes at once what waits, when that is little; true when the index covers every row.
    bool catchUp();

    // A build (with its console lines and progress) is under way.
    bool isBuilding() const { return m_building; }
    // How far the build is, 0 to 100; 100 when none is under way.
    int percent() const { return m_building ? m_percent.load() : 100; }
    // Whether the store has a search index at all (known once start() ran).
    bool isAvailable() const { return m_available; }

signals:
    void progressed(int percent);
    // A build ended: every stored row is indexed.
    void built();

private:
    void step();
    void beginBuild();
    // Rows stored and not indexed yet, by their ids; -1 when the index cannot be asked.
    qint64 backlog() const;

    chatDB &m_store;
    QTimer m_timer; // a child, so that it moves with this object to the store's thread
    std::atomic<bool> m_building = false;
    std::atomic<bool> m_available = false;
    qint64 m_buildFrom = 0;   // how far the index reached when the build began
    qint64 m_builtRows = 0;
    std::atomic<int> m_percent = 0;
    int m_rowsPerStep = 500;
    QElapsedTimer m_buildClock;
};

} // namespace ryvo
