// Names and leaves of a pinned peer between real copies of the program, each in a network
// namespace of its own, while a third namespace forges datagrams with the pinned peer's source
// address: the list keeps what the peer confirmed over the secure channel, and follows the peer's
// real rename and leave.

#include "headlesspeer.h"

#include "support/testnetwork.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

using namespace ryvo::test;

namespace {

// The name `peer` lists for `address`; empty when it lists none.
QString listedName(HeadlessPeer &peer, const QString &address)
{
    return listedAs(peer, address).value(QStringLiteral("deviceName")).toString();
}

// One UDP datagram to `to`:2023 whose IP header names `from` as its source, sent through a raw
// socket from inside the namespace `ns`, as an attacker on the LAN sends it.
QString sendForged(const QString &ns, const QString &from, const QString &to, const QByteArray &payload)
{
    NamespaceVisit visit(ns);
    if (!visit.entered())
        return QStringLiteral("cannot enter ") + ns;
    const int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
    if (fd < 0)
        return QStringLiteral("no raw socket: ") + QString::fromLocal8Bit(std::strerror(errno));
    QByteArray packet(int(sizeof(iphdr) + sizeof(udphdr)), '\0');
    auto *ip = reinterpret_cast<iphdr *>(packet.data());
    ip->version = 4;
    ip->ihl = 5;
    ip->ttl = 64;
    ip->protocol = IPPROTO_UDP;
    ip->tot_len = htons(quint16(packet.size() + payload.size()));
    ip->saddr = ::inet_addr(from.toLatin1().constData());
    ip->daddr = ::inet_addr(to.toLatin1().constData());
    auto *udp = reinterpret_cast<udphdr *>(packet.data() + sizeof(iphdr));
    udp->source = htons(2023);
    udp->dest = htons(2023);
    udp->len = htons(quint16(sizeof(udphdr) + payload.size()));
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = ip->daddr;
    // The header pointers above do not survive the append, which may move the bytes.
    packet.append(payload);
    const ssize_t sent = ::sendto(fd, packet.constData(), std::size_t(packet.size()), 0,
                                  reinterpret_cast<const sockaddr *>(&destination), sizeof destination);
    const int error = errno;
    ::close(fd);
    return sent == packet.size() ? QString() : QStringLiteral("sendto: ") + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestPinnedNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void forgedNamesAndLeavesOfAPinnedPeerChangeNothing();

private:
    std::unique_ptr<TestNetwork> m_network;
};

void TestPinnedNames::initTestCase()
{
    openNetwork(m_network, 3);
}

void TestPinnedNames::forgedNamesAndLeavesOfAPinnedPeerChangeNothing()
{
    HeadlessPeer alice(*m_network, 0, QStringLiteral("Alice"));
    HeadlessPeer bob(*m_network, 1, QStringLiteral("Bob"));
    QVERIFY2(alice.start(), qPrintable(alice.failure()));
    QVERIFY2(bob.start(), qPrintable(bob.failure()));
    const QString a = alice.address();
    const QString b = bob.address();
    const QString attacker = m_network->hostNamespace(2);
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("peer-added"), b)), qPrintable(alice.io().describe()));
    // Alice pins Bob's identity with her first message to him.
    QCOMPARE(alice.io().answerTo("send " + b.toUtf8() + " hello Bob").value(QStringLiteral("sent")), QJsonValue(true));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("delivered"), b), 10000), qPrintable(alice.io().describe()));
    QCOMPARE(listedName(alice, b), QStringLiteral("Bob"));

    const QByteArray rename = R"({"deviceName":"IT Helpdesk","type":"","version":"1.0"})";
    QString forged = sendForged(attacker, b, a, rename);
    QVERIFY2(forged.isEmpty(), qPrintable(forged));
    QTRY_VERIFY2_WITH_TIMEOUT(alice.io().standardError().contains(QStringLiteral("name of %1 not confirmed").arg(b)),
                              qPrintable(alice.io().describe()), 10000);
    QCOMPARE(listedName(alice, b), QStringLiteral("Bob"));

    forged = sendForged(attacker, b, a, R"({"action":"leave","type":"100"})");
    QVERIFY2(forged.isEmpty(), qPrintable(forged));
    QTRY_VERIFY2_WITH_TIMEOUT(alice.io().standardError().contains(QStringLiteral("leave of %1 not confirmed").arg(b)),
                              qPrintable(alice.io().describe()), 10000);
    QCOMPARE(listedName(alice, b), QStringLiteral("Bob"));

    // Bob's own rename shows with his next announcement (one refresh period at most).
    QVERIFY(bob.io().command("name Robert"));
    const auto changed = alice.io().waitFor(isEventFor(QStringLiteral("peer-changed"), b), 90000);
    QVERIFY2(changed, qPrintable(alice.io().describe()));
    QCOMPARE(changed->value(QStringLiteral("deviceName")).toString(), QStringLiteral("Robert"));

    // And his real leave removes him: his secure port closes with it.
    QVERIFY2(bob.quit(), qPrintable(bob.failure()));
    QVERIFY2(alice.io().waitFor(isEventFor(QStringLiteral("peer-removed"), b), 10000), qPrintable(alice.io().describe()));
    QCOMPARE(listedName(alice, b), QString());
}

QTEST_GUILESS_MAIN(TestPinnedNames)
#include "tst_pinnednames.moc"
