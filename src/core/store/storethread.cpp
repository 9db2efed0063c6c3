#include "store/storethread.h"

#include <QCoreApplication>
#include <QThread>

namespace ryvo {

// Lives on the store thread; its queued calls are the jobs, run in the order they were posted.
class StoreThread::Worker : public QObject
{
public:
    chatDB db;
};

StoreThread::StoreThread(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_thread(std::make_unique<QThread>())
    , m_worker(new Worker)
{
    m_thread->setObjectName(QStringLiteral("ryvo.store"));
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
    post([folder](chatDB &db) { (void)db.initDB(folder); });
}

StoreThread::~StoreThread()
{
    stop();
}

void StoreThread::post(std::function<void(chatDB &)> job)
{
    if (!m_worker)
        return;
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, job = std::move(job)] { job(worker->db); }, Qt::QueuedConnection);
}

bool StoreThread::runAndWait(const std::function<void(chatDB &)> &job)
{
    if (!m_worker)
        return false;
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, &job] { job(worker->db); }, Qt::BlockingQueuedConnection);
    return true;
}

chatDB &StoreThread::store()
{
    return m_worker->db;
}

void StoreThread::stop()
{
    if (!m_thread)
        return;
    // Queued behind every job: the thread's loop ends only once they have all run.
    post([](chatDB &db) {
        db.closeDB();
        QThread::currentThread()->quit();
    });
    m_thread->wait();
    delete std::exchange(m_worker, nullptr);
    m_thread.reset();
    // Their completions, posted to this object, before the owner moves on: what a commit at
    // shutdown allows (an acknowledgement, an announcement) still happens.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

} // namespace ryvo
