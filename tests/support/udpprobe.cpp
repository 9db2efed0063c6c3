// A stand-in peer for discovery tests, run inside a network namespace: it listens on a UDP port
// (joined to the multicast group on every interface; or, given a bind address, on that unicast
// address alone, so that neither group nor broadcast datagrams reach it) and prints every datagram it hears as one
// JSON line {"from","to","text"}; the line "send <address> <text>" on standard input sends one
// datagram from the same socket. It prints {"ready":true} once it is bound and joined.

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QUdpSocket>

#include <cstdio>
#include <unistd.h>

namespace {

void printLine(const QJsonObject &object)
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const quint16 port = arguments.size() > 1 ? arguments.at(1).toUShort() : 2023;
    const QHostAddress group(arguments.size() > 2 ? arguments.at(2) : QStringLiteral("239.101.101.101"));

    const bool unicastOnly = arguments.size() > 3;
    const QHostAddress bindAddress = unicastOnly ? QHostAddress(arguments.at(3)) : QHostAddress(QHostAddress::AnyIPv4);

    QUdpSocket socket;
    if (!socket.bind(bindAddress, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        printLine({{QStringLiteral("error"), socket.errorString()}});
        return 1;
    }
    socket.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (unicastOnly)
            break;
        if (interface.flags().testFlag(QNetworkInterface::CanMulticast)
            && !interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            socket.joinMulticastGroup(group, interface);
    }
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [&socket] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            printLine({{QStringLiteral("from"), QHostAddress(datagram.senderAddress().toIPv4Address()).toString()},
                       {QStringLiteral("to"), QHostAddress(datagram.destinationAddress().toIPv4Address()).toString()},
                       {QStringLiteral("text"), QString::fromUtf8(datagram.data())}});
        }
    });

    QByteArray input;
    QSocketNotifier stdinNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinNotifier, &QSocketNotifier::activated, &socket, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            stdinNotifier.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        input.append(buffer, n);
        qsizetype end;
        while ((end = input.indexOf('\n')) >= 0) {
            const QByteArray line = input.left(end);
            input.remove(0, end + 1);
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 3 && parts.at(0) == "send") {
                const QByteArray text = line.mid(parts.at(0).size() + parts.at(1).size() + 2);
                socket.writeDatagram(text, QHostAddress(QString::fromLatin1(parts.at(1))), port);
            }
        }
    });

    printLine({{QStringLiteral("ready"), true}});
    return app.exec();
}
