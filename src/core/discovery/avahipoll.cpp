/*
 * Lets Avahi wait for sockets and timeouts on the Qt event loop. The AvahiQtPoll constructor fills
 * a table of function pointers; Avahi calls these to create, change and free watches and timeouts,
 * and Qt's notifiers and timers call back into Avahi. Freeing only marks an object, silences it
 * and defers its deletion, because the call may come from inside that object's own callback.
 */
#include "discovery/avahipoll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <avahi-common/timeval.h>

#include <chrono>

struct AvahiWatch : QObject
{
    QSocketNotifier *read = nullptr;
    QSocketNotifier *write = nullptr;
    AvahiWatchCallback callback = nullptr;
    void *userdata = nullptr;
    int fd = -1;
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    bool freed = false;

    void fire(AvahiWatchEvent event)
    {
        if (freed)
            return;
        // Kept in a member for the length of the callback, so that watchGetEvents() can answer
        // from inside it.
        happened = event;
        callback(this, fd, event, userdata);
        // The callback may have freed this watch; deleteLater() keeps the memory valid until
        // control is back in the event loop, so the flag can still be read.
        if (!freed)
            happened = AvahiWatchEvent(0);
    }

    void update(AvahiWatchEvent events)
    {
        // Both notifiers exist for the whole life of the watch and are only switched, so a change
        // of events needs no new objects.
        read->setEnabled(!freed && (events & AVAHI_WATCH_IN));
        write->setEnabled(!freed && (events & AVAHI_WATCH_OUT));
    }
};

struct AvahiTimeout : QObject
{
    QTimer timer;
    AvahiTimeoutCallback callback = nullptr;
    void *userdata = nullptr;
    bool freed = false;

    void arm(const struct timeval *tv)
    {
        // Stopping first means a null time leaves the timeout disarmed, and a new time replaces
        // the old one.
        timer.stop();
        if (!tv || freed)
            return;
        // Avahi gives an absolute time on the clock of gettimeofday(); the remaining time is all
        // a QTimer needs.
        const AvahiUsec remaining = -avahi_age(tv);
        // Microseconds are rounded up to milliseconds: 1500 becomes 2, where plain division would
        // give 1. A time already past gives 0 and fires on the next pass of the event loop.
        timer.start(std::chrono::milliseconds(remaining > 0 ? (remaining + 999) / 1000 : 0));
    }
};

namespace ryvo {

namespace {

AvahiWatch *watchNew(const AvahiPoll *api, int fd, AvahiWatchEvent events, AvahiWatchCallback callback, void *userdata)
{
    auto *watch = new AvahiWatch;
    // The userdata of the table is the AvahiQtPoll, which as parent deletes whatever Avahi has not
    // freed.
    watch->setParent(static_cast<QObject *>(api->userdata));
    watch->fd = fd;
    watch->callback = callback;
    watch->userdata = userdata;
    watch->read = new QSocketNotifier(fd, QSocketNotifier::Read, watch);
    watch->write = new QSocketNotifier(fd, QSocketNotifier::Write, watch);
    QObject::connect(watch->read, &QSocketNotifier::activated, watch, [watch] { watch->fire(AVAHI_WATCH_IN); });
    QObject::connect(watch->write, &QSocketNotifier::activated, watch, [watch] { watch->fire(AVAHI_WATCH_OUT); });
    watch->update(events);
    return watch;
}

void watchUpdate(AvahiWatch *watch, AvahiWatchEvent events)
{
    watch->update(events);
}

AvahiWatchEvent watchGetEvents(AvahiWatch *watch)
{
    return watch->happened;
}

void watchFree(AvahiWatch *watch)
{
    watch->freed = true;
    watch->update(AvahiWatchEvent(0));
    watch->deleteLater();
}

AvahiTimeout *timeoutNew(const AvahiPoll *api, const struct timeval *tv, AvahiTimeoutCallback callback, void *userdata)
{
    auto *timeout = new AvahiTimeout;
    timeout->setParent(static_cast<QObject *>(api->userdata));
    timeout->callback = callback;
    timeout->userdata = userdata;
    timeout->timer.setSingleShot(true);
    QObject::connect(&timeout->timer, &QTimer::timeout, timeout, [timeout] {
        if (!timeout->freed)
            timeout->callback(timeout, timeout->userdata);
    });
    timeout->arm(tv);
    return timeout;
}

void timeoutUpdate(AvahiTimeout *timeout, const struct timeval *tv)
{
    timeout->arm(tv);
}

void timeoutFree(AvahiTimeout *timeout)
{
    timeout->freed = true;
    timeout->timer.stop();
    timeout->deleteLater();
}

} // namespace

AvahiQtPoll::AvahiQtPoll(QObject *parent)
    : QObject(parent)
{
    m_api.userdata = this;
    m_api.watch_new = watchNew;
    m_api.watch_update = watchUpdate;
    m_api.watch_get_events = watchGetEvents;
    m_api.watch_free = watchFree;
    m_api.timeout_new = timeoutNew;
    m_api.timeout_update = timeoutUpdate;
    m_api.timeout_free = timeoutFree;
}

} // namespace ryvo
