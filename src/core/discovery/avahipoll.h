#pragma once

#include <QObject>

#include <avahi-common/watch.h>

namespace ryvo {

// Avahi's poll interface served by the Qt event loop of the calling thread: a watch is a pair of
// socket notifiers, a timeout a single-shot timer. Avahi may free a watch or a timeout from
// inside its own callback, so freed ones are disabled at once and deleted later. Owned by the
// DnsSd that hands api() to avahi_client_new(); it must outlive the client.
class AvahiQtPoll : public QObject
{
public:
    explicit AvahiQtPoll(QObject *parent = nullptr);
    const AvahiPoll *api() const { return &m_api; }

private:
    AvahiPoll m_api{};
};

} // namespace ryvo
