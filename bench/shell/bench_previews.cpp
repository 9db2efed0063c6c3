// The cost of the device list's previews while 1,000 peers arrive one after the other.
//
// The history holds 20 messages with each of the 1,000 peers. "core" is the peer table as it
// runs: one read of the newcomer's newest row per arrival. "everyListedPeer" is the way a list
// that reloads every listed peer's preview after each arrival would go about it (about 500,000
// reads for 1,000 peers); both end with the same previews. The counter "reads" says how many
// newest-row reads one listing of all peers cost.

#include "common/typedobject.h"
#include "shell/peertable.h"
#include "store/chatdb.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPeers = 1000;
constexpr int kRowsPerPeer = 20;

QString peerAddress(int index)
{
    return QStringLiteral("10.0.%1.%2").arg(index / 250).arg(index % 250 + 1);
}

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "bench_previews: %s\n", qPrintable(what));
    std::exit(1);
}

ryvo::Result<QString> newestPreview(ryvo::chatDB &store, const QString &address, qint64 &reads)
{
    ++reads;
    const ryvo::Result<std::optional<ryvo::Message>> newest = store.lastMessage(address);
    if (!newest)
        return ryvo::failure(newest.error());
    return *newest ? (*newest)->preview() : QString();
}

QList<ryvo::TypedObject> announcements()
{
    QList<ryvo::TypedObject> datagrams;
    for (int i = 0; i < kPeers; ++i) {
        const auto datagram = ryvo::readTypedObject(
            QStringLiteral(R"({"deviceName":"peer %1","type":"01","version":"1.0"})").arg(i));
        if (!datagram)
            fail(datagram.error());
        datagrams.append(*datagram);
    }
    return datagrams;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    ryvo::chatDB store;
    if (!folder.isValid() || !store.initDB(folder.path()))
        fail(QStringLiteral("cannot open a history file"));
    QSqlDatabase db = store.getDataBase();
    db.transaction();
    for (int row = 0; row < kRowsPerPeer; ++row) {
        for (int i = 0; i < kPeers; ++i) {
            const QString text = QStringLiteral("message %1").arg(row);
            const ryvo::Message message = row % 2
                ? ryvo::Message::received(peerAddress(i), QStringLiteral("1"), text)
                : ryvo::Message::sent(peerAddress(i), QStringLiteral("1"), text);
            if (!store.insertMessage(message))
                fail(QStringLiteral("cannot store the history"));
        }
    }
    db.commit();
    const QList<ryvo::TypedObject> datagrams = announcements();

    benchmark::RegisterBenchmark("previews.list1000/core", [&](benchmark::State &state) {
        qint64 reads = 0;
        for (auto _ : state) {
            ryvo::PeerTable peers([&](const QString &address) { return newestPreview(store, address, reads); });
            for (int i = 0; i < kPeers; ++i)
                (void)peers.foundServer(datagrams.at(i), peerAddress(i));
            benchmark::DoNotOptimize(peers.devices().last()->lastMessage);
        }
        state.counters["reads"] = double(reads) / double(state.iterations());
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("previews.list1000/everyListedPeer", [&](benchmark::State &state) {
        qint64 reads = 0;
        for (auto _ : state) {
            ryvo::PeerTable peers;
            for (int i = 0; i < kPeers; ++i) {
                (void)peers.foundServer(datagrams.at(i), peerAddress(i));
                for (const ryvo::DeviceInfoPtr &device : peers.devices()) {
                    if (const auto preview = newestPreview(store, device->ipAddress, reads))
                        peers.setPreview(device->ipAddress, *preview);
                }
            }
            benchmark::DoNotOptimize(peers.devices().last()->lastMessage);
        }
        state.counters["reads"] = double(reads) / double(state.iterations());
    })->Unit(benchmark::kMillisecond)->Iterations(1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db = QSqlDatabase();
    store.closeDB();
    return 0;
}
