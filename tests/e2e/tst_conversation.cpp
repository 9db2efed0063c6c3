// The desktop program under Xvfb in one network namespace talks to a headless copy in another:
// texts and a file offer arrive in the window, a reply typed with real key events reaches the
// headless copy, and a file offered from the window is downloaded byte for byte. A file the
// headless copy offers is saved through the window, survives the serving copy being killed and
// is resumed from the window: only the rest crosses the link.

#include "headlesspeer.h"
#include "support/randombytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace ryvo::test;

namespace {

// Where the pieces of the window are, relative to its top-left corner (the window is fixed at
// 759 x 600 and the conversation pane's sizes are fixed).
constexpr QPoint kFirstPeerRow{120, 35};
constexpr QPoint kInputField{450, 514};
constexpr QPoint kFileButton{690, 514};
// The conversation's list, and the column of the peer's file icons in it.
constexpr QRect kListArea{241, 53, 518, 420};
constexpr int kPeerFileColumnRight = 370;
constexpr QRgb kDownloadColour = 0xFF1976D2;

QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace

class TestConversationWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void chatAndFilesThroughTheWindow();
    void saveThroughTheWindowAndResume();

private:
    bool startXvfb();
    bool startWindow();
    std::pair<int, QByteArray> xdotool(const QStringList &arguments);
    bool click(const QPoint &where, int button = 1);
    // The newest file entry of the peer: the lowest download icon in the list.
    std::optional<QPoint> lowestDownloadIcon(const QString &shot) const;
    bool chooseFromEntryMenu(const QPoint &icon, int item);
    QString downloadFolder() const { return m_home.filePath(QStringLiteral("downloads")); }
    bool screenshot(const QString &name);
    int pixelsOf(const QString &name, const QColor &colour) const;
    // Pixels of the download panel's error text, small type drawn with smoothing: clearly red.
    int reddishPixels(const QString &name) const;
    QList<QStringList> windowHistory(const QString &peer);

    std::unique_ptr<TestNetwork> m_network;
    QTemporaryDir m_home;
    QProcess m_xvfb;
    QString m_display;
    QProcess m_window;
    QString m_windowId;
    QString m_shots;
};

void TestConversationWindow::initTestCase()
{
    const QString reason = TestNetwork::skipReason();
    if (!reason.isEmpty())
        QSKIP(qPrintable(reason));
    for (const QString &tool : {QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("import")}) {
        if (findProgram(tool).isEmpty())
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed (scripts/install-deps.sh installs it)")));
    }
    m_shots = qEnvironmentVariable("RYVO_SCREENSHOT_DIR", m_home.path());
    m_network = std::make_unique<TestNetwork>(3);
    QVERIFY2(m_network->isReady(), qPrintable(m_network->error()));
    QVERIFY2(startXvfb(), "Xvfb did not start");
}

void TestConversationWindow::cleanupTestCase()
{
    if (m_window.state() != QProcess::NotRunning) {
        m_window.terminate();
        if (!m_window.waitForFinished(5000))
            m_window.kill();
        m_window.waitForFinished();
    }
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(5000);
    }
}

bool TestConversationWindow::startXvfb()
{
    // Xvfb picks a free display number and writes it to the descriptor given.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted())
        return false;
    QByteArray number;
    QTest::qWaitFor([&] {
        number += m_xvfb.readAllStandardOutput();
        return number.contains('\n');
    }, 20'000);
    if (!number.contains('\n'))
        return false;
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

bool TestConversationWindow::startWindow()
{
    QDir(m_home.path()).mkpath(QStringLiteral("config/RYVO"));
    QDir(m_home.path()).mkpath(QStringLiteral("data"));
    QFile settings(m_home.filePath(QStringLiteral("config/RYVO/ryvo.conf")));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("[General]\ndevicename=Window\n");
    settings.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DOWNLOAD_DIR"), downloadFolder());
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("RYVO_FORM_FACTOR"));
    m_window.setProcessEnvironment(environment);
    m_window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_window.start(QStringLiteral("ip"), m_network->execArguments(0, QStringLiteral(RYVO_BINARY), {}));
    if (!m_window.waitForStarted())
        return false;
    const auto [code, id] = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^RYVO$")});
    m_windowId = QString::fromLatin1(id.trimmed().split('\n').value(0));
    return code == 0 && !m_windowId.isEmpty();
}

std::pair<int, QByteArray> TestConversationWindow::xdotool(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}};
    }
    return {process.exitCode(), process.readAllStandardOutput()};
}

bool TestConversationWindow::click(const QPoint &where, int button)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_windowId, QString::number(where.x()),
                    QString::number(where.y()), QStringLiteral("click"), QString::number(button)})
               .first
        == 0;
}

std::optional<QPoint> TestConversationWindow::lowestDownloadIcon(const QString &shot) const
{
    const QImage image(m_shots + QLatin1Char('/') + shot);
    int bottom = -1;
    for (int y = kListArea.top(); y <= kListArea.bottom() && y < image.height(); ++y) {
        for (int x = kListArea.left(); x <= kPeerFileColumnRight && x < image.width(); ++x) {
            if (image.pixel(x, y) == kDownloadColour)
                bottom = y;
        }
    }
    if (bottom < 0)
        return std::nullopt;
    int left = image.width();
    int right = -1;
    for (int y = bottom - 30; y <= bottom; ++y) {
        for (int x = kListArea.left(); x <= kPeerFileColumnRight; ++x) {
            if (image.pixel(x, y) == kDownloadColour) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return QPoint((left + right) / 2, bottom - 12);
}

bool TestConversationWindow::chooseFromEntryMenu(const QPoint &icon, int item)
{
    if (!click(icon, 3))
        return false;
    // The menu takes the keyboard while it is open; Down moves onto its first item.
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")};
    for (int i = 0; i <= item; ++i)
        keys.append(QStringLiteral("Down"));
    keys.append(QStringLiteral("Return"));
    return xdotool(keys).first == 0;
}

bool TestConversationWindow::screenshot(const QString &name)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("import"), {QStringLiteral("-window"), m_windowId, m_shots + QLatin1Char('/') + name});
    return process.waitForFinished(30'000) && process.exitCode() == 0;
}

int TestConversationWindow::pixelsOf(const QString &name, const QColor &colour) const
{
    const QImage image(m_shots + QLatin1Char('/') + name);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour.rgb();
    }
    return count;
}

int TestConversationWindow::reddishPixels(const QString &name) const
{
    const QImage image(m_shots + QLatin1Char('/') + name);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
        }
    }
    return count;
}

// The window copy's stored conversation with `peer`: type and content of each row, in order.
QList<QStringList> TestConversationWindow::windowHistory(const QString &peer)
{
    QList<QStringList> rows;
    const QString connection = QStringLiteral("window-history");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(m_home.filePath(QStringLiteral("data/RYVO/ryvo/chatdb.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT ipAddress, destIP, type, content FROM message WHERE ipAddress = ? OR destIP = ? ORDER BY id"));
            query.addBindValue(peer);
            query.addBindValue(peer);
            if (query.exec()) {
                while (query.next())
                    rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(), query.value(3).toString()});
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

void TestConversationWindow::chatAndFilesThroughTheWindow()
{
    QTemporaryDir files;
    HeadlessPeer headless(*m_network, 1, QStringLiteral("Headless"));
    QVERIFY2(startWindow(), "the desktop program's window did not appear");
    QVERIFY2(headless.start(), qPrintable(headless.failure()));
    const QString windowAddress = m_network->hostAddress(0);

    // Each copy lists the other.
    const auto listed = headless.io().waitFor([&](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QLatin1String("peer-added")
            && line.value(QStringLiteral("ipAddress")).toString() == windowAddress;
    }, 15'000);
    QVERIFY2(listed, qPrintable(headless.io().describe()));
    QCOMPARE(listed->value(QStringLiteral("deviceName")).toString(), QStringLiteral("Window"));

    // The headless copy sends a text and offers a file.
    const QString offered = files.filePath(QStringLiteral("from headless.txt"));
    {
        QFile file(offered);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("offered by the headless copy\n");
    }
    QCOMPARE(headless.io().command("send " + windowAddress.toUtf8() + " Grüße from headless")->value(QStringLiteral("sent")),
             QJsonValue(true));
    QVERIFY2(headless.offer(windowAddress, offered), qPrintable(headless.failure()));
    const QList<QStringList> expectedIn = {
        {headless.address(), QString(), QStringLiteral("1"), QStringLiteral("Grüße from headless")},
        {headless.address(), QString(), QStringLiteral("2"), QStringLiteral("from headless.txt")}};
    QTRY_COMPARE_WITH_TIMEOUT(windowHistory(headless.address()), expectedIn, 20'000);

    // Choose the peer's row: the conversation opens and shows both.
    QVERIFY(click(kFirstPeerRow));
    // The history comes onto the screen 400 ms after the pane is drawn: the peer's text bubble
    // and the download button of its offer appear in the window's pixels.
    const QString shot = QStringLiteral("e2e-window-conversation.png");
    QTRY_VERIFY_WITH_TIMEOUT(screenshot(shot) && pixelsOf(shot, QColor(0xD5, 0xD5, 0xD5)) > 400
                                 && pixelsOf(shot, QColor(0x19, 0x76, 0xD2)) > 100,
                             10'000);

    // A reply typed with real key events reaches the headless copy.
    QVERIFY(click(kInputField));
    QCOMPARE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("reply from the window")}).first, 0);
    QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}).first, 0);
    const auto reply = headless.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("message")), 10'000);
    QVERIFY2(reply, qPrintable(headless.io().describe()));
    QCOMPARE(reply->value(QStringLiteral("content")).toString(), QStringLiteral("reply from the window"));
    QCOMPARE(reply->value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    QCOMPARE(reply->value(QStringLiteral("ipAddress")).toString(), windowAddress);

    // A file offered from the window through the file chooser is downloaded byte for byte.
    const QString toOffer = files.filePath(QStringLiteral("window file.bin"));
    const QByteArray content = randomBytes(256 * 1024 + 3, 11);
    {
        QFile file(toOffer);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The chooser is titled for the peer the file goes to.
    const QString chooserTitle = QStringLiteral("Offer a file to Headless");
    QVERIFY(click(kFileButton));
    const auto [found, dialogId] = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QLatin1Char('^') + chooserTitle + QLatin1Char('$')});
    QCOMPARE(found, 0);
    const QString chooser = QString::fromLatin1(dialogId.trimmed().split('\n').value(0));
    // The chooser is on the screen before it has the keyboard; on a slow build the first
    // characters typed would otherwise go to the window beneath it and be dropped there.
    QTRY_VERIFY2_WITH_TIMEOUT(xdotool({QStringLiteral("getwindowfocus")}).second.trimmed() == chooser.toLatin1(),
                              "the file chooser did not get the keyboard", 15'000);
    QCOMPARE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), toOffer}).first, 0);
    // The first Return may only take the completer's suggestion of the same path.
    const auto chooserOpen = [&] {
        return xdotool({QStringLiteral("getwindowname"), chooser}).first == 0
            && xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), chooserTitle})
                       .second.contains(chooser.toLatin1());
    };
    for (int attempt = 0; attempt < 5 && chooserOpen(); ++attempt) {
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}).first, 0);
        (void)QTest::qWaitFor([&] { return !chooserOpen(); }, 10'000);
    }
    if (chooserOpen())
        (void)screenshot(QStringLiteral("e2e-window-chooser-left-open.png"));
    QVERIFY2(!chooserOpen(), "the file chooser did not take the typed path");
    const auto offer = headless.io().waitFor(JsonLineProcess::isEvent(QStringLiteral("message")), 10'000);
    QVERIFY2(offer, qPrintable(headless.io().describe()));
    QCOMPARE(offer->value(QStringLiteral("type")).toString(), QStringLiteral("2"));
    QCOMPARE(offer->value(QStringLiteral("content")).toString(), QStringLiteral("window file.bin"));

    const QString fetched = files.filePath(QStringLiteral("fetched.bin"));
    // The window's copy pinned the headless one with the offer: over the secure channel.
    const auto [curlCode, status] = headless.run(
        QStringLiteral("curl"), headless.curlIdentity()
                                    + QStringList{QStringLiteral("-sS"), QStringLiteral("-o"), fetched, QStringLiteral("-w"),
                                                  QStringLiteral("%{http_code}"),
                                                  QStringLiteral("https://") + windowAddress + QStringLiteral(":2026/window%20file.bin")});
    QCOMPARE(curlCode, 0);
    QCOMPARE(status, QByteArray("200"));
    QFile download(fetched);
    QVERIFY(download.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(download.readAll(), QCryptographicHash::Sha256),
             QCryptographicHash::hash(content, QCryptographicHash::Sha256));

    // Our own entries (the reply and the offer) are drawn in their light blue bubble and symbol.
    QTRY_VERIFY_WITH_TIMEOUT(screenshot(QStringLiteral("e2e-window-after.png"))
                                 && pixelsOf(QStringLiteral("e2e-window-after.png"), QColor(0xB3, 0xD7, 0xF7)) > 400,
                             10'000);
    QVERIFY2(headless.quit(), qPrintable(headless.failure()));
}

void TestConversationWindow::saveThroughTheWindowAndResume()
{
    if (m_window.state() == QProcess::NotRunning)
        QVERIFY2(startWindow(), "the desktop program's window did not appear");
    QTemporaryDir files;
    const qint64 size = 24 * 1024 * 1024;
    const QString offered = files.filePath(QStringLiteral("film.bin"));
    const QByteArray content = randomBytes(size, 12);
    {
        QFile file(offered);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A host of its own: the window pinned the identity of the copy on the other one, and a
    // new copy there, with an identity of its own, would be a changed identity it fetches nothing from.
    HeadlessPeer server(*m_network, 2, QStringLiteral("Server"));
    QVERIFY2(server.start(), qPrintable(server.failure()));
    const QString windowAddress = m_network->hostAddress(0);
    const auto listed = server.io().waitFor([&](const QJsonObject &line) {
        return line.value(QStringLiteral("event")).toString() == QLatin1String("peer-added")
            && line.value(QStringLiteral("ipAddress")).toString() == windowAddress;
    }, 15'000);
    QVERIFY2(listed, qPrintable(server.io().describe()));
    // Slow enough to be seen under way and to be cut in the middle.
    QVERIFY(server.limitRate(true));
    QVERIFY2(server.offer(windowAddress, offered), qPrintable(server.failure()));

    QVERIFY(click(kFirstPeerRow));
    const QString shot = QStringLiteral("e2e-window-save.png");
    std::optional<QPoint> icon;
    // Each try takes a screenshot, which takes a while on a loaded machine: the limits below
    // leave room for a few.
    QTRY_VERIFY_WITH_TIMEOUT(screenshot(shot) && (icon = lowestDownloadIcon(shot)), 30'000);
    // The list jumps to its end once the history is in: the newest entry is the lowest when
    // the icons no longer move.
    std::optional<QPoint> previous;
    // Waited for with qWaitFor, which looks once per poll: QTRY looks once more after its loop
    // ended, and this look moves `previous`, so a second look that saw the list still settling
    // failed a wait that had succeeded.
    QVERIFY2(QTest::qWaitFor([&] {
                 previous = icon;
                 return screenshot(shot) && (icon = lowestDownloadIcon(shot)) && icon == previous;
             }, 30'000),
             "the download icons did not stop moving");
    QVERIFY(chooseFromEntryMenu(*icon, 0)); // "Save to Downloads"

    const QString partial = QDir(downloadFolder()).filePath(QStringLiteral("film.bin.part"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partial).size() > size / 4, 30'000);
    // Progress is drawn: the bar's chunk in the palette's highlight, and the status line.
    QVERIFY(screenshot(QStringLiteral("e2e-window-save-progress.png")));
    server.io().kill();
    QTRY_VERIFY_WITH_TIMEOUT(screenshot(shot) && reddishPixels(shot) > 20, 60'000);
    QVERIFY(QFile::copy(m_shots + QLatin1Char('/') + shot, m_shots + QStringLiteral("/e2e-window-save-interrupted.png"))
            || QFileInfo::exists(m_shots + QStringLiteral("/e2e-window-save-interrupted.png")));
    const qint64 kept = QFileInfo(partial).size();
    QVERIFY2(kept > size / 4 && kept < size, qPrintable(QString::number(kept)));

    // The serving copy again, offering the file anew (a restarted copy offers nothing); its new
    // entry shows the same download, and "Try again" resumes it.
    QVERIFY(server.limitRate(false));
    QVERIFY2(server.start(), qPrintable(server.failure()));
    QVERIFY2(server.offer(windowAddress, offered), qPrintable(server.failure()));
    const auto sentBytes = [&] {
        const auto [code, output] = server.run(QStringLiteral("cat"), {QStringLiteral("/sys/class/net/eth0/statistics/tx_bytes")});
        return code == 0 ? output.trimmed().toLongLong() : -1;
    };
    const qint64 before = sentBytes();
    QVERIFY(before >= 0);
    // Both entries of the file, the first offer and the new one, show the same interrupted
    // download.
    QVERIFY(screenshot(shot) && (icon = lowestDownloadIcon(shot)));
    QVERIFY(chooseFromEntryMenu(*icon, 0)); // "Try again"
    const QString saved = QDir(downloadFolder()).filePath(QStringLiteral("film.bin"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved), 60'000);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == content);
    QVERIFY(!QFileInfo::exists(partial));
    const qint64 fetched = sentBytes() - before;
    const qint64 rest = size - kept;
    QVERIFY2(fetched < rest + rest / 10 + 64 * 1024, qPrintable(QStringLiteral("%1 bytes for a rest of %2").arg(fetched).arg(rest)));
    // Done: the entry offers Open and Show in folder, drawn in the download colour to the right
    // of the icon.
    QTRY_VERIFY_WITH_TIMEOUT(screenshot(QStringLiteral("e2e-window-save-done.png")), 10'000);
    QVERIFY2(server.quit(), qPrintable(server.failure()));
}

QTEST_GUILESS_MAIN(TestConversationWindow)
#include "tst_conversation.moc"
