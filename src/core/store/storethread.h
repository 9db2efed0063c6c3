#pragma once

#include "common/result.h"
#include "store/chatdb.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QThread;

namespace ryvo {

// The durable writes of the history, on a thread of their own so that no commit, and no disk
// flush, ever runs on the thread that hands them in. The thread owns a store (chatDB) of its own
// on the file, opened as its first job; the jobs run on it one at a time, in the order they were
// handed in, and each job's completion is called on the thread of the context object given with
// it, in the same order, once the job returned (for a write: once its commit returned). A
// completion whose context is gone by then, or that comes after this object is gone, is dropped.
// Jobs take what they need by value and hand their result back by value: nothing is shared
// between the two threads but the queue (and, for runAndWait(), what the waiting caller holds).
//
// Owned by the history; made, used and stopped on one thread (the event loop). stop() runs every
// job handed in before it, closes the thread's store, ends the thread and calls the completions
// still due before it returns; jobs handed in after it are not run and their completions not
// called.
class StoreThread : public QObject
{
    Q_OBJECT

public:
    // Starts the thread and opens folder/chatdb.db on it (chatDB::initDB; a store that cannot be
    // opened fails every job with its console line, as chatDB does).
    explicit StoreThread(const QString &folder, QObject *parent = nullptr);
    ~StoreThread() override;

    // Runs `job` on the store thread after every job handed in before; then `done` with its result
    // on `context`'s thread.
    template <typename Job, typename Done>
    void run(Job job, QObject *context, Done done)
    {
        using Value = std::invoke_result_t<Job &, chatDB &>;
        // The completion goes through this object, which lives on the handing thread: only there
        // may the context be asked whether it still exists.
        post([this, job = std::move(job), target = QPointer<QObject>(context), done = std::move(done)](chatDB &db) mutable {
            Value value = job(db);
            QMetaObject::invokeMethod(
                this,
                [target = std::move(target), done = std::move(done), value = std::move(value)]() mutable {
                    if (target)
                        done(std::move(value));
                },
                Qt::QueuedConnection);
        });
    }
    // Runs `job` on the store thread after every job handed in before, with no completion.
    void run(std::function<void(chatDB &)> job) { post(std::move(job)); }
    // Runs `job` on the store thread after every job handed in before and waits for it: for what
    // a person asked for and waits to see (a search, a delete), never for the message road. False,
    // without running it, once stopped.
    bool runAndWait(const std::function<void(chatDB &)> &job);

    // The thread, for objects that live on it and use its store (store()) only there, until
    // stop().
    QThread *storeThread() const { return m_thread.get(); }
    chatDB &store();

    // Runs what was handed in, closes the thread's store, joins the thread and calls the
    // completions still due; harmless when repeated.
    void stop();
    bool isRunning() const { return m_thread != nullptr; }

private:
    void post(std::function<void(chatDB &)> job);

    class Worker;
    std::unique_ptr<QThread> m_thread;
    Worker *m_worker = nullptr;
};

} // namespace ryvo
