#include "download/downloader.h"
#include "download/downloadtask.h"
#include "download/offersizeprobe.h"
#include "offer/byterange.h"
#include "pages/downloads/downloadactions.h"
#include "pages/downloads/downloadpanel.h"
#include "pages/conversation/messageentry.h"
#include "pages/style/pagestyle.h"
#include "pagestesting.h"
#include "support/fakepeer.h"
#include "support/randombytes.h"
#include "support/servedfolder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <csignal>

using namespace ryvo;
using ryvo::test::brokenAnswer;
using ryvo::test::randomBytes;
using namespace std::chrono_literals;

namespace {

// Loopback serves both as the peer's address and as our own address as the server sees it. So a
// file offered to kPeer is offered to us, and one offered to another loopback address is refused.
const QString kPeer = QStringLiteral("127.0.0.1");

// Builds an entry as received from the peer: ipAddress names the sender and destIP stays empty.
// The own entry in saveIsAButtonInSight() is made from this one by swapping the two. The same name
// goes into content and sourceName.
Message fileOffer(const QString &name)
{
    Message message;
    message.ipAddress = kPeer;
    message.type = QStringLiteral("2");
    message.content = name;
    message.status = QStringLiteral("0");
    message.datetime = QStringLiteral("2024-3-7 09:05:02");
    message.sourceName = name;
    return message;
}

} // namespace

// The saving of a peer's file from its entry, with the program's Downloader against the real file
// offer server on loopback, or stand-in peers that stall or break off; the desktop calls are
// caught instead of launching anything.
class TestDownloadPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveIsAButtonInSight();
    void sizeIsShownWhenThePeerTellsIt();
    void goneAndRefusedReadDifferently();
    void saveFromTheMenuShowsProgressAndCancelResets();
    void failureThenTryAgainResumes();
    void refusalIsShownAndTriedAgain();
    void aNewEntryShowsTheDownloadAsItIs();
    // Qt Test pairs a function with the one of the same name ending in _data, runs that first, and
    // then calls the test once per row. Renaming one of them means renaming both.
    void restoredDownloadShowsAsKept_data();
    void restoredDownloadShowsAsKept();
    void progressText_data();
    void progressText();

private:
    MessageEntry *show(const QString &name);
    static QMenu *openMenu(MessageEntry *entry);
    static void choose(QMenu *menu, const QString &text);

    // These three are declared in the order they depend on each other. Members are destroyed in
    // reverse, so even without cleanup() the widgets would go before the actions they point to,
    // and the actions before the downloader.
    std::unique_ptr<test::ServedFolder> m_served;
    std::unique_ptr<DownloadActions> m_actions;
    std::unique_ptr<QWidget> m_list;
    // Filled by the callbacks set in init() in place of the desktop calls, so a test can compare
    // exactly what would have been opened or revealed.
    QList<QUrl> m_opened;
    QStringList m_revealed;
};

void TestDownloadPanel::initTestCase()
{
    // Writing to a socket whose other end has closed can raise SIGPIPE, and its default action
    // ends the process. Peers here break off on purpose, so the signal is ignored and the write
    // reports an error instead.
    std::signal(SIGPIPE, SIG_IGN);
}

void TestDownloadPanel::init()
{
    m_served = std::make_unique<test::ServedFolder>();
    QVERIFY(m_served->isValid());
    m_actions = std::make_unique<DownloadActions>(m_served->downloader());
    m_opened.clear();
    m_revealed.clear();
    m_actions->setOpener([this](const QUrl &url) { m_opened.append(url); });
    m_actions->setRevealer([this](const QString &path) { m_revealed.append(path); });
    m_list = std::make_unique<QWidget>();
    m_list->setFixedWidth(style::kTalkBlockWidth);
    new QVBoxLayout(m_list.get());
    m_list->show();
    // Child widgets report isVisible() as false while their window is hidden, so the visibility
    // checks in the tests depend on this window being shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
}

// Tears down in the reverse order of init(). The entries hold a plain pointer to the actions, and
// the actions were built on the downloader inside m_served, so each user has to go before what it
// uses.
void TestDownloadPanel::cleanup()
{
    m_list.reset();
    m_actions.reset();
    m_served.reset();
}

// Adds an entry to the window and returns it laid out. The window owns it as its parent, so
// callers need not delete it, though they may, as aNewEntryShowsTheDownloadAsItIs() does. Several
// calls in one test stack the entries in the same window.
MessageEntry *TestDownloadPanel::show(const QString &name)
{
    const DeviceInfo peer{QStringLiteral("Peer"), kPeer, QStringLiteral("01"), QString()};
    auto *entry = new MessageEntry(fileOffer(name), peer, entryGeometry(false, style::kTalkBlockWidth),
                                   m_actions.get(), m_list.get());
    m_list->layout()->addWidget(entry);
    m_list->adjustSize();
    // Lets pending layout and show events run, so that the caller finds the entry's child widgets
    // in place and visible.
    QCoreApplication::processEvents();
    return entry;
}

// Returns the menu while it is still open, or null if the icon or the menu isn't found.
// sendEvent() delivers the event before it returns, so the menu can be looked up by its object
// name right after. This needs a menu that opens without blocking, or the call would not come back
// until it closed.
QMenu *TestDownloadPanel::openMenu(MessageEntry *entry)
{
    // As the mouse's right button or the keyboard's menu key asks for it, over the file icon.
    auto *icon = entry->findChild<QToolButton *>(QStringLiteral("downloadButton"));
    if (!icon)
        return nullptr;
    const QPoint at = icon->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, icon->mapToGlobal(at));
    QApplication::sendEvent(icon, &event);
    return entry->findChild<QMenu *>(QStringLiteral("downloadMenu"));
}

// Triggers the action whose text matches exactly, and otherwise fails with the list of what was
// offered. A failed QVERIFY or QFAIL returns only from this helper: the test is marked as failed,
// but its caller carries on with the next line.
void TestDownloadPanel::choose(QMenu *menu, const QString &text)
{
    QVERIFY(menu);
    QStringList offered;
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            menu->close();
            return;
        }
        offered.append(action->text());
    }
    QFAIL(qPrintable(QStringLiteral("no \"%1\" in the menu, only %2").arg(text, offered.join(QStringLiteral(", ")))));
}

void TestDownloadPanel::saveIsAButtonInSight()
{
    MessageEntry *entry = show(QStringLiteral("report.pdf"));
    DownloadPanel *panel = entry->downloadPanel();
    QVERIFY(panel);
    auto *save = panel->findChild<QAbstractButton *>(QStringLiteral("saveButton"));
    QVERIFY(save);
    // In sight without the mouse over the entry.
    QVERIFY(!entry->underMouse());
    QVERIFY(save->isVisible());
    QCOMPARE(save->text(), QStringLiteral("Save to Downloads"));
    QVERIFY(test::saveRender(*m_list, QStringLiteral("download-save")));
    // The download button itself keeps opening the address with the desktop's opener: the
    // panel is beside it, not in its place.
    QVERIFY(entry->findChild<QToolButton *>(QStringLiteral("downloadButton"))->isVisible());
    // Own entries and text entries have no panel.
    Message own = fileOffer(QStringLiteral("mine.pdf"));
    own.ipAddress.clear();
    own.destIP = kPeer;
    // Made without a parent, so it lives on the stack and is gone at the end of the test, before
    // cleanup() drops the actions it was given.
    MessageEntry ownEntry(own, DeviceInfo{}, entryGeometry(false, style::kTalkBlockWidth), m_actions.get());
    QVERIFY(!ownEntry.downloadPanel());
}

// The size of a peer's file, as the peer tells it in answer to HEAD; nothing where it does not.
void TestDownloadPanel::sizeIsShownWhenThePeerTellsIt()
{
    // 2,345,678 bytes divided by 1,048,576 is 2.24, hence the "2.2 MiB" expected below: binary
    // units with one decimal.
    QVERIFY(m_served->serve(QStringLiteral("film.mkv"), QByteArray(2'345'678, 'f')));
    QVERIFY(m_served->serve(QStringLiteral("theirs.txt"), "not for us", QStringLiteral("127.0.0.2")));
    QVERIFY(m_served->startServer());
    MessageEntry *told = show(QStringLiteral("film.mkv"));
    MessageEntry *refused = show(QStringLiteral("theirs.txt"));
    auto *status = told->downloadPanel()->findChild<QLabel *>(QStringLiteral("downloadStatus"));
    // The size arrives by network after the entry is drawn, so this waits for it.
    QTRY_COMPARE(status->text(), QStringLiteral("2.2 MiB"));
    QVERIFY(status->isVisible());
    QVERIFY(!m_actions->sizes().size(kPeer, QStringLiteral("theirs.txt")));
    auto *none = refused->downloadPanel()->findChild<QLabel *>(QStringLiteral("downloadStatus"));
    QVERIFY(!none->isVisible());
    // Asked once per file, not once per entry drawn: a new entry shows what is known at once.
    MessageEntry *again = show(QStringLiteral("film.mkv"));
    // Compared without waiting, unlike the first entry: the text has to be there as soon as the
    // entry is drawn, from the sizes that m_actions already holds.
    QCOMPARE(again->downloadPanel()->findChild<QLabel *>(QStringLiteral("downloadStatus"))->text(), QStringLiteral("2.2 MiB"));
    // Asking told the peer nothing was fetched, and wrote nothing here.
    QCOMPARE(m_served->downloadFolderEntries(), QStringList());
}

// A file the peer no longer has (404) reads differently from one not offered to us (403), and
// only the second offers "Try again": the peer may offer it later.
void TestDownloadPanel::goneAndRefusedReadDifferently()
{
    QVERIFY(m_served->serve(QStringLiteral("gone.pdf"), "deleted after the offer"));
    // The offer stays listed while its file is gone from disk, which is what makes the server
    // answer 404 and not 403.
    QVERIFY(QFile::remove(m_served->served(QStringLiteral("gone.pdf"))));
    QVERIFY(m_served->serve(QStringLiteral("theirs.txt"), "not for us", QStringLiteral("127.0.0.2")));
    QVERIFY(m_served->startServer());
    DownloadPanel *gone = show(QStringLiteral("gone.pdf"))->downloadPanel();
    DownloadPanel *refused = show(QStringLiteral("theirs.txt"))->downloadPanel();
    // Both downloads run at once through the same downloader, so each panel must follow its own
    // file and not the other's outcome.
    gone->save();
    refused->save();
    QTRY_COMPARE_WITH_TIMEOUT(gone->shown(), DownloadPanel::Shown::Failed, 30'000);
    QTRY_COMPARE_WITH_TIMEOUT(refused->shown(), DownloadPanel::Shown::Failed, 30'000);
    // The reasons are looked for in the tooltip, so the check doesn't depend on how much of the
    // text the label itself shows.
    const QString goneText = gone->findChild<QLabel *>(QStringLiteral("downloadStatus"))->toolTip();
    const QString refusedText = refused->findChild<QLabel *>(QStringLiteral("downloadStatus"))->toolTip();
    QVERIFY2(goneText.contains(QStringLiteral("no longer has this file")) && goneText.contains(QStringLiteral("404")), qPrintable(goneText));
    QVERIFY2(refusedText.contains(QStringLiteral("does not offer this file")) && refusedText.contains(QStringLiteral("403")),
             qPrintable(refusedText));
    QVERIFY(!gone->canTryAgain());
    QVERIFY(!gone->findChild<QAbstractButton *>(QStringLiteral("retryButton"))->isVisible());
    // With neither a retry nor anything to open, the menu has nothing to offer, and showMenu()
    // reports that by returning false.
    QVERIFY(!gone->showMenu(QPoint()));
    QVERIFY(refused->canTryAgain());
    QVERIFY(refused->findChild<QAbstractButton *>(QStringLiteral("retryButton"))->isVisible());
    QVERIFY(test::saveRender(*m_list, QStringLiteral("download-gone-and-refused")));
}

// Follows one download from the menu through a standstill at half way to its cancelling, and
// checks that the panel and the folder are back as they were before it.
void TestDownloadPanel::saveFromTheMenuShowsProgressAndCancelResets()
{
    // A peer that sends the first half of its file, then nothing more.
    const qint64 size = 8 * 1024 * 1024;
    test::FakePeer stalling(brokenAnswer(size, "Wed, 16 Dec 2026 08:00:00 GMT", size / 2), true);
    QVERIFY(stalling.listen(m_served->port()));
    MessageEntry *entry = show(QStringLiteral("movie.bin"));
    DownloadPanel *panel = entry->downloadPanel();
    QVERIFY(panel);
    choose(openMenu(entry), QStringLiteral("Save to Downloads"));
    // Ids of real downloads are above 0, and 0 means the panel has none. The id is there as soon
    // as the menu action returns, before any data has come.
    QVERIFY(panel->downloadId() > 0);
    QCOMPARE(panel->shown(), DownloadPanel::Shown::Running);

    auto *bar = panel->findChild<QProgressBar *>(QStringLiteral("downloadProgress"));
    auto *status = panel->findChild<QLabel *>(QStringLiteral("downloadStatus"));
    auto *cancel = panel->findChild<QToolButton *>(QStringLiteral("cancelDownloadButton"));
    QVERIFY(bar && status && cancel);
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 30'000);
    QVERIFY(bar->isVisible() && cancel->isVisible());
    QVERIFY(bar->value() <= bar->maximum() / 2);
    const QRegularExpressionMatch percent = QRegularExpression(QStringLiteral("^(\\d+)%")).match(status->text());
    QVERIFY2(percent.hasMatch(), qPrintable(status->text()));
    // The bar counts in tenths of a percent and the label in whole percent, rounded down: a bar
    // value of 437 goes with "43%".
    QCOMPARE(percent.captured(1).toInt(), bar->value() / 10);
    // Unfinished data is kept under the final name plus ".part", so an incomplete file never
    // appears under the name the user expects.
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("movie.bin.part")});

    // While it runs, the menu offers to cancel; the cancel control does the same.
    QMenu *menu = openMenu(entry);
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Cancel download"));
    menu->close();
    // What follows is checked without waiting: by the time click() returns, the panel has to be
    // reset and the partial file removed.
    cancel->click();
    QCOMPARE(panel->shown(), DownloadPanel::Shown::Nothing);
    QCOMPARE(panel->downloadId(), 0);
    QVERIFY(!bar->isVisible() && !cancel->isVisible());
    // Back to the file's size, as the peer told it.
    QCOMPARE(status->text(), QStringLiteral("8.0 MiB"));
    QCOMPARE(m_served->downloadFolderEntries(), QStringList());
    QVERIFY(panel->findChild<QAbstractButton *>(QStringLiteral("saveButton"))->isVisible());
}

// Each row is a state kept from an earlier run and what the panel should make of it. A refused
// value of 0 means there was no HTTP refusal. For the interrupted row fileThere stands for the
// partial file, not the finished one. The visible column holds button object names separated by
// one space, in the order in which the test's loop visits them.
void TestDownloadPanel::restoredDownloadShowsAsKept_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("statusStart");
    QTest::newRow("saved") << int(DownloadTask::State::Done) << true << 0 << QStringLiteral("openButton showInFolderButton")
                           << QStringLiteral("Saved as report.pdf");
    QTest::newRow("saved, deleted since") << int(DownloadTask::State::Done) << false << 0 << QStringLiteral("saveButton")
                                          << QStringLiteral("report.pdf was saved, but is no longer");
    QTest::newRow("partly saved") << int(DownloadTask::State::Interrupted) << true << 0
                                  << QStringLiteral("retryButton") << QStringLiteral("Interrupted: ");
    // After a 404 no button at all is expected, not even for saving again, while the 403 row below
    // keeps the retry button.
    QTest::newRow("failed, gone from the peer") << int(DownloadTask::State::Failed) << false << 404 << QString()
                                                << QStringLiteral("Failed: ");
    QTest::newRow("failed, refused") << int(DownloadTask::State::Failed) << false << 403
                                     << QStringLiteral("retryButton") << QStringLiteral("Failed: ");
}

void TestDownloadPanel::restoredDownloadShowsAsKept()
{
    QFETCH(int, state);
    QFETCH(bool, fileThere);
    QFETCH(int, refused);
    QFETCH(QString, visible);
    QFETCH(QString, statusStart);
    const QString path = QDir(m_served->downloads()).filePath(QStringLiteral("report.pdf"));
    QVERIFY(QDir().mkpath(m_served->downloads()));
    // The file is closed and its data written when this block ends, before the state is restored.
    // Its four bytes agree with the received count of 4 given below.
    if (fileThere) {
        QFile file(state == int(DownloadTask::State::Interrupted) ? path + QStringLiteral(".part") : path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // Shown before the earlier run's state is back, as at start-up.
    MessageEntry *entry = show(QStringLiteral("report.pdf"));
    DownloadPanel *panel = entry->downloadPanel();
    DownloadTask::Kept kept;
    kept.state = DownloadTask::State(state);
    kept.received = 4;
    kept.total = 10;
    kept.error = QStringLiteral("the peer answered HTTP %1").arg(refused);
    kept.refusedStatus = refused;
    kept.fileMissing = !fileThere;
    const int id = m_served->downloader().restore(kPeer, QStringLiteral("report.pdf"), path, kept);
    // The entry was drawn before the download was known, so the panel has to pick it up from the
    // downloader's news. The wait gives it time to do so.
    QTRY_COMPARE(panel->downloadId(), id);
    QStringList shown;
    for (const QString name : {QStringLiteral("saveButton"), QStringLiteral("retryButton"), QStringLiteral("openButton"),
                               QStringLiteral("showInFolderButton")}) {
        // All four buttons exist in every state and are only hidden or shown, so each lookup finds
        // a widget and visibility alone tells them apart.
        if (panel->findChild<QAbstractButton *>(name)->isVisible())
            shown.append(name);
    }
    QCOMPARE(shown.join(u' '), visible);
    const QString status = panel->findChild<QLabel *>(QStringLiteral("downloadStatus"))->toolTip();
    QVERIFY2(status.contains(statusStart), qPrintable(status));
    if (state == int(DownloadTask::State::Interrupted))
        QCOMPARE(panel->findChild<QAbstractButton *>(QStringLiteral("retryButton"))->text(), QStringLiteral("Resume"));
    if (visible.contains(QStringLiteral("openButton"))) {
        panel->findChild<QAbstractButton *>(QStringLiteral("openButton"))->click();
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    } else {
        // Called directly since no open button is in sight. Without a finished file it must not
        // reach the opener, and that includes the interrupted row, where a partial file does
        // exist.
        panel->openFile();
        QVERIFY(m_opened.isEmpty());
    }
}

// Breaks a download off part way, then lets the real server finish it, and shows by the saved
// bytes that the first part was kept and not fetched again.
void TestDownloadPanel::failureThenTryAgainResumes()
{
    const QByteArray content = randomBytes(6 * 1024 * 1024, 7);
    QVERIFY(m_served->serve(QStringLiteral("photos.tar"), content));
    // The broken peer gives the same modification time as the real server's file. That marks both
    // as the same version, so that the data already received may be continued.
    const QByteArray lastModified = httpDate(QFileInfo(m_served->served(QStringLiteral("photos.tar"))).lastModified());
    // The serving copy goes away after 2 MiB.
    const qint64 sent = 2 * 1024 * 1024;
    test::FakePeer broken(brokenAnswer(content.size(), lastModified, sent), false);
    QVERIFY(broken.listen(m_served->port()));
    MessageEntry *entry = show(QStringLiteral("photos.tar"));
    DownloadPanel *panel = entry->downloadPanel();
    choose(openMenu(entry), QStringLiteral("Save to Downloads"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->shown(), DownloadPanel::Shown::Interrupted, 30'000);
    const int id = panel->downloadId();
    // This pointer is used again after the retry. That works because resuming continues the same
    // task under the same id, which is checked below.
    const DownloadTask *task = m_served->downloader().task(id);
    const qint64 kept = task->received();
    // The peer sends 2 MiB of 6, but less may have been taken in when the connection broke. The
    // checks after the retry therefore use the count actually kept, not the amount sent.
    QVERIFY(kept > 0 && kept <= sent);
    auto *status = panel->findChild<QLabel *>(QStringLiteral("downloadStatus"));
    auto *retry = panel->findChild<QAbstractButton *>(QStringLiteral("retryButton"));
    QVERIFY(status->isVisible() && retry->isVisible());
    QCOMPARE(status->toolTip().isEmpty(), false);
    QVERIFY2(status->text().startsWith(QStringLiteral("Interrupted: ")), qPrintable(status->text()));
    QVERIFY2(status->toolTip().contains(task->error()), qPrintable(status->toolTip()));
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("photos.tar.part")});
    // Frees the port, which the real server needs in the next step.
    broken.close();

    // The serving copy is back; "Try again" fetches only the rest.
    QVERIFY(m_served->startServer());
    retry->click();
    QTRY_COMPARE_WITH_TIMEOUT(panel->shown(), DownloadPanel::Shown::Done, 30'000);
    QCOMPARE(panel->downloadId(), id);
    QCOMPARE(task->resumedFrom(), kept);
    QFile saved(QDir(m_served->downloads()).filePath(QStringLiteral("photos.tar")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll() == QByteArray(kept, 'X') + content.sliced(kept));
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("photos.tar")});
    QCOMPARE(status->text(), QStringLiteral("Saved as photos.tar"));

    auto *open = panel->findChild<QAbstractButton *>(QStringLiteral("openButton"));
    auto *reveal = panel->findChild<QAbstractButton *>(QStringLiteral("showInFolderButton"));
    QVERIFY(open->isVisible() && reveal->isVisible() && !retry->isVisible());
    open->click();
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(saved.fileName())});
    reveal->click();
    QCOMPARE(m_revealed, QStringList{saved.fileName()});
    choose(openMenu(entry), QStringLiteral("Show in folder"));
    // The menu entry reaches the same revealer as the button, which makes this the second call
    // recorded.
    QCOMPARE(m_revealed.size(), 2);
}

void TestDownloadPanel::refusalIsShownAndTriedAgain()
{
    // Offered to another device only: the real server refuses it to us.
    QVERIFY(m_served->serve(QStringLiteral("secret.txt"), "not for you", QStringLiteral("127.0.0.2")));
    QVERIFY(m_served->startServer());
    MessageEntry *entry = show(QStringLiteral("secret.txt"));
    DownloadPanel *panel = entry->downloadPanel();
    choose(openMenu(entry), QStringLiteral("Save to Downloads"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->shown(), DownloadPanel::Shown::Failed, 30'000);
    const int first = panel->downloadId();
    auto *status = panel->findChild<QLabel *>(QStringLiteral("downloadStatus"));
    QVERIFY2(status->toolTip().contains(QStringLiteral("HTTP 403")), qPrintable(status->toolTip()));
    QCOMPARE(m_served->downloadFolderEntries(), QStringList());

    // Now offered to us: trying again succeeds, as a new download.
    m_served->offers().append(m_served->served(QStringLiteral("secret.txt")), kPeer);
    panel->findChild<QAbstractButton *>(QStringLiteral("retryButton"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(panel->shown(), DownloadPanel::Shown::Done, 30'000);
    // Nothing was received before the refusal, so there is nothing to resume. The retry starts a
    // download with a higher id, unlike an interrupted one, which keeps its id.
    QVERIFY(panel->downloadId() > first);
    QCOMPARE(m_served->downloadFolderEntries(), QStringList{QStringLiteral("secret.txt")});
}

// Shows that a download belongs to the downloader and not to the entry: it outlives the entry that
// started it, and a later entry for the same peer and file name takes it up.
void TestDownloadPanel::aNewEntryShowsTheDownloadAsItIs()
{
    const qint64 size = 4 * 1024 * 1024;
    test::FakePeer stalling(brokenAnswer(size, "Wed, 16 Dec 2026 08:00:00 GMT", size / 4), true);
    QVERIFY(stalling.listen(m_served->port()));
    MessageEntry *first = show(QStringLiteral("disk.img"));
    first->downloadPanel()->save();
    const int id = first->downloadPanel()->downloadId();
    QTRY_VERIFY_WITH_TIMEOUT(first->findChild<QProgressBar *>(QStringLiteral("downloadProgress"))->value() > 0, 30'000);
    // The id was noted before this, as the panel goes with its entry. Deleting the entry must not
    // cancel the download.
    delete first;

    // The entry drawn anew (another peer chosen and back) finds the download under way.
    MessageEntry *again = show(QStringLiteral("disk.img"));
    QCOMPARE(again->downloadPanel()->downloadId(), id);
    QCOMPARE(again->downloadPanel()->shown(), DownloadPanel::Shown::Running);
    // Read without waiting for more data: the peer has stalled, so the new bar must take its value
    // from what the task has already received.
    QVERIFY(again->findChild<QProgressBar *>(QStringLiteral("downloadProgress"))->value() > 0);
    // Another file of the same peer is not that download.
    QCOMPARE(show(QStringLiteral("other.img"))->downloadPanel()->downloadId(), 0);
    // Cancelled from elsewhere (the other front), the entry follows.
    QVERIFY(m_served->downloader().cancel(id));
    QCOMPARE(again->downloadPanel()->shown(), DownloadPanel::Shown::Nothing);
}

// Rows give bytes received, bytes in total and bytes per second. A rate of 0 leaves out both speed
// and time, since no time left can be worked out from it.
void TestDownloadPanel::progressText_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no speed yet") << qint64(0) << qint64(1000) << 0.0 << QStringLiteral("0%");
    // 580,000,000 bytes remain, which at 50,000,000 a second takes 11.6 s and is rounded up to 12.
    // The speed divided by 1,048,576 gives 47.7 MiB/s.
    QTest::newRow("seconds") << qint64(420'000'000) << qint64(1'000'000'000) << 50e6 << QStringLiteral("42% · 47.7 MiB/s · 12 s left");
    // 100 s is 1.67 minutes, shown as 2: the time left is rounded up so that it doesn't promise
    // too much.
    QTest::newRow("minutes round up") << qint64(0) << qint64(1'000'000'000) << 10e6 << QStringLiteral("0% · 9.5 MiB/s · 2 min left");
    // 10,000 s is 166.7 minutes, rounded up to 167, which is 2 h 47 min. The speed stays in KiB
    // because 1,000,000 bytes are still less than one MiB.
    QTest::newRow("hours") << qint64(0) << qint64(10'000'000'000) << 1e6 << QStringLiteral("0% · 976.6 KiB/s · 2 h 47 min left");
    // The percentage rounds down, so 99.9% reads 99% and 100% isn't shown before the last byte is
    // in. The time rounds up, so half a millisecond still reads 1 s and not 0.
    QTest::newRow("last byte") << qint64(999) << qint64(1000) << 2000.0 << QStringLiteral("99% · 2.0 KiB/s · 1 s left");
}

void TestDownloadPanel::progressText()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(double, rate);
    QFETCH(QString, expected);
    // A static function that works from its arguments alone, so it needs no entry, server or
    // download.
    QCOMPARE(DownloadPanel::progressText(received, total, rate), expected);
}

// Since the widget module is in use, this creates a QApplication, which the widgets need, and then
// runs the private slots as tests. The .moc file is included after it because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestDownloadPanel)
#include "tst_downloadpanel.moc"
