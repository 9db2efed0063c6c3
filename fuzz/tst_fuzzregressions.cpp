/*
 * Replays stored fuzz inputs as rows of a Qt data-driven test, with no fuzzer involved. A table
 * pairs a folder name with an entry point; replay_data() turns the files under those folders into
 * rows, and replay() reads a row's file and hands its bytes to the entry point. A row carries the
 * index into the table instead of the function, so both steps rely on the table keeping its order
 * during the run.
 */
#include "fuzz/entries.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

using Entry = std::function<int(const std::uint8_t *, std::size_t)>;

// The name doubles as the folder name under corpus and regressions, so renaming one means renaming
// the other. The list is built on the first call and then stays as it is, which keeps the indexes
// stored in rows valid.
const QList<QPair<QString, Entry>> &targets()
{
    static const QList<QPair<QString, Entry>> list = {
        {QStringLiteral("chat_stream"), ryvo::fuzz::chatStream},
        {QStringLiteral("discovery_datagram"), ryvo::fuzz::discoveryDatagram},
        {QStringLiteral("offer_request"), ryvo::fuzz::offerRequest},
        {QStringLiteral("request_head"), ryvo::fuzz::requestHead},
        {QStringLiteral("response_head"), ryvo::fuzz::responseHead},
        {QStringLiteral("file_name"), ryvo::fuzz::fileName},
        {QStringLiteral("folder_manifest"), ryvo::fuzz::folderManifest},
        {QStringLiteral("sealed_payload"), ryvo::fuzz::sealedPayload},
        {QStringLiteral("peer_addresses"), ryvo::fuzz::peerAddresses},
    };
    return list;
}

} // namespace

// Replays every seed and every input a fuzzer once found a fault with through the same entry
// points the fuzz targets use; an input that breaks an invariant aborts the test.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private slots:
    void replay_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        for (qsizetype i = 0; i < targets().size(); ++i) {
            int seeds = 0;
            for (const QString &kind : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
                const QDir dir(QStringLiteral(RYVO_FUZZ_DIR "/") + kind + QLatin1Char('/') + targets().at(i).first);
                const QStringList files = dir.entryList(QDir::Files, QDir::Name);
                for (const QString &file : files) {
                    const QString row = kind + QLatin1Char('/') + targets().at(i).first + QLatin1Char('/') + file;
                    QTest::newRow(qPrintable(row)) << int(i) << dir.filePath(file);
                    // Regression files do not count as seeds: a target with three of them and an
                    // empty corpus still gets the failing row below.
                    if (kind == QLatin1String("corpus"))
                        ++seeds;
                }
            }
            // A corpus gone missing would leave the target untested without a word.
            if (seeds == 0)
                QTest::newRow(qPrintable(targets().at(i).first + QStringLiteral(" has no corpus"))) << int(i) << QString();
        }
    }

    void replay()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        // The row for a target without a corpus carries an empty path and fails here, before any
        // file is opened.
        QVERIFY2(!path.isEmpty(), "the target's corpus folder is empty or missing");
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + QStringLiteral(": ") + file.errorString()));
        const QByteArray input = file.readAll();
        // A broken invariant does not come back as a value other than 0 but aborts the process, so
        // the rows after it are not run.
        QCOMPARE(targets().at(target).second(reinterpret_cast<const std::uint8_t *>(input.constData()),
                                             std::size_t(input.size())),
                 0);
    }

    void initTestCase() { ryvo::fuzz::quietConsole(); }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
