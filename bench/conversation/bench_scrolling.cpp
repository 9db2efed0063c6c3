// Scrolling a long conversation back: the conversation page over a real history file of COUNT
// messages with one peer, scrolled from the newest message to the oldest one page at a time, as
// the list asks when it reaches its top. Prints one line:
//
//   messages COUNT  page-ms MEDIAN (of the last 20 pages: the oldest ones)  first-pages-ms MEDIAN
//   (of pages 2 to 21)  rss-mb AFTER (resident memory once scrolled through)  rows HELD
//
// Each page is the older page read, its entries made, those dropped deleted, the events that
// follow handled, the list laid out and painted. Targets:
// the page time flat (the oldest pages within 2x of the first ones however long the conversation)
// and under 16 ms; the memory within 20 MB of a conversation of 100 messages. Run one size per
// process, so the memory is that size's alone:
//
//   cmake --build build-bench --target bench_scrolling
//   for n in 100 1000 10000 100000; do QT_QPA_PLATFORM=offscreen build-bench/bench/conversation/bench_scrolling $n; done

#include "offer/listdownloads.h"
#include "pages/conversation/communicatewidget.h"
#include "pages/conversation/conversationmodel.h"
#include "pages/conversation/messagelistview.h"
#include "shell/chathistory.h"
#include "shell/homestate.h"
#include "shell/tools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace ryvo;

namespace {

const QString kPeer = QStringLiteral("127.0.0.9");

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

Message entry(int i)
{
    const bool own = i % 3 == 0;
    const QString type = i % 7 == 0 ? QStringLiteral("2") : QStringLiteral("1");
    QString content;
    if (type == QLatin1String("2"))
        content = QStringLiteral("holiday photo %1.jpg").arg(i);
    else if (i % 5 == 0)
        content = QStringLiteral("Grüße, ¿qué tal? 你好 — a longer message that wraps over a few lines. ").repeated(3);
    else
        content = QStringLiteral("message %1").arg(i);
    return own ? Message::sent(kPeer, type, content) : Message::received(kPeer, type, content);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_scrolling COUNT\n");
        return 2;
    }
    QTemporaryDir data;
    Tools::setPhoneForTesting(false);
    ListDownloads downloads;
    HomeState::Endpoints endpoints;
    endpoints.dataFolder = data.path();
    endpoints.messageAddress = QHostAddress(QHostAddress::LocalHost);
    endpoints.messagePort = 0;
    endpoints.securePort = 0;
    endpoints.fileSecurePort = 0;
    HomeState home(downloads, endpoints);
    QList<Message> batch;
    for (int i = 0; i < count; ++i) {
        batch.append(entry(i));
        if (batch.size() == 10000 || i == count - 1) {
            if (!home.chatHistory().store().insertMessages(batch)) {
                std::fprintf(stderr, "bench_scrolling: the history cannot be written\n");
                return 1;
            }
            batch.clear();
        }
    }

    CommunicateWidget page(home, std::nullopt);
    page.resize(600, 700);
    page.show();
    page.upDateConnect(DeviceInfo{QStringLiteral("Peer"), kPeer, QStringLiteral("01"), QString()});
    page.getDBMessages();
    MessageListView *list = page.messageList();
    QPixmap target(list->size());
    // As the event loop would go on after the page was read: the layout requests, the polish and
    // the deferred deletes of the entries dropped, then the paint.
    const auto draw = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list->render(&target);
    };
    draw();
    // The list shows its end, as once the page was opened.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QList<double> pages;
    QElapsedTimer timer;
    // As a reader scrolls back: the list to its top, which asks for the page before; measured
    // until that page is shown and painted.
    QScrollBar *bar = list->verticalScrollBar();
    while (!page.reachesStart()) {
        const qint64 first = page.model()->at(0).id;
        timer.start();
        bar->setValue(0);
        while (page.model()->at(0).id == first || list->isLoading(MessageListView::Edge::Top))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        draw();
        pages.append(double(timer.nsecsElapsed()) / 1e6);
        if (bar->value() == 0) {
            std::fprintf(stderr, "bench_scrolling: the page before was not put above the view\n");
            return 1;
        }
    }
    QCoreApplication::processEvents();
    const QList<double> first = pages.mid(1, 20);
    const QList<double> last = pages.size() > 20 ? pages.mid(pages.size() - 20) : pages;
    std::printf("messages %d  page-ms %.2f  first-pages-ms %.2f  rss-mb %.1f  rows %d  pages %lld\n", count,
                median(last), median(first), residentMegabytes(), page.model()->rowCount(), qlonglong(pages.size()));
    return 0;
}
