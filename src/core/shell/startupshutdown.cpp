// The start and the stops of the services HomeState owns, in their fixed order.

#include "shell/homestate.h"

#include "transport/tcpserver.h"

namespace ryvo {

void HomeState::initState()
{
    if (m_started)
        return;
    m_started = true;
    m_tcpServer->start();
    if (m_identity->identity() && m_endpoints.securePort != 0)
        m_tcpServer->startSecure(m_endpoints.securePort, [this] { return m_identity->tlsConfiguration(); });
    m_search->start();
    m_wide->start();
    m_network->start();
    m_outboxes->restore([this](const Message &offer) {
        return m_offers->offeredPath(offer.content, offer.destIP).has_value();
    });
    // After the restore: what waits for a pinned peer that is away may go through it.
    m_link->start();
}

void HomeState::closeHandler()
{
    stopServices();
    emit stopped();
}

void HomeState::dispose()
{
    stopServices();
}

void HomeState::stopServices()
{
    m_wide->stop();
    m_search->stop();
    m_network->stop();
    m_tcpServer->close();
    m_outboxes->stopAll();
    m_link->stop();
    m_history->close();
}

} // namespace ryvo
