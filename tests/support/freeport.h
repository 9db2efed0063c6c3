#pragma once

#include <QtGlobal>

namespace ryvo::test {

// A port that nothing listens on right now, found by binding port 0 on 127.0.0.1 and releasing it.
// Tests pass it to the constructors in place of the fixed ports, which may be taken on the host.
quint16 freeTcpPort();
quint16 freeUdpPort();

} // namespace ryvo::test
