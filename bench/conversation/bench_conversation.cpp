// Drawing a conversation's message list: a reload of 100 entries (texts of several lengths, file
// offers both ways, non-ASCII text) laid out and painted, one more entry appended to them, and a
// peer's 1 MiB text. Targets: a full redraw of 100 entries well under 100 ms (no visible delay);
// the 1 MiB entry under 100 ms (the window does not freeze).
//
//   cmake --build build --target bench_conversation
//   QT_QPA_PLATFORM=offscreen build/bench/conversation/bench_conversation

#include "pages/conversation/messagelistview.h"
#include "pages/style/pagestyle.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace ryvo;

namespace {

const DeviceInfo kPeer{QStringLiteral("Peer"), QStringLiteral("192.168.1.20"), QStringLiteral("04"), QString()};

Message entry(int i)
{
    Message message;
    const bool own = i % 3 == 0;
    (own ? message.destIP : message.ipAddress) = kPeer.ipAddress;
    message.type = i % 7 == 0 ? QStringLiteral("2") : QStringLiteral("1");
    message.status = QStringLiteral("0");
    message.datetime = QStringLiteral("2024-3-7 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'));
    if (message.type == QLatin1String("2"))
        message.content = QStringLiteral("holiday photo %1.jpg").arg(i);
    else if (i % 5 == 0)
        message.content = QStringLiteral("Grüße, ¿qué tal? 你好 — a longer message that wraps over a few lines. ").repeated(4);
    else
        message.content = QStringLiteral("message %1").arg(i);
    return message;
}

QList<Message> hundred()
{
    QList<Message> messages;
    for (int i = 0; i < 100; ++i)
        messages.append(entry(i));
    return messages;
}

// Lays out and paints the list as the screen would.
void draw(MessageListView &list)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QPixmap target(list.size());
    list.render(&target);
}

void BM_RedrawHundredEntries(benchmark::State &state)
{
    MessageListView list(false);
    list.resize(style::kTalkBlockWidth, style::kTalkListHeight);
    list.show();
    const QList<Message> messages = hundred();
    for (auto _ : state) {
        list.setMessages({}, kPeer);
        list.setMessages(messages, kPeer);
        draw(list);
    }
}
BENCHMARK(BM_RedrawHundredEntries)->Unit(benchmark::kMillisecond);

void BM_AppendToHundredEntries(benchmark::State &state)
{
    MessageListView list(false);
    list.resize(style::kTalkBlockWidth, style::kTalkListHeight);
    list.show();
    QList<Message> messages = hundred();
    list.setMessages(messages, kPeer);
    draw(list);
    int i = 100;
    for (auto _ : state) {
        messages.append(entry(i++));
        list.setMessages(messages, kPeer);
        draw(list);
    }
}
BENCHMARK(BM_AppendToHundredEntries)->Unit(benchmark::kMillisecond);

void BM_MegabyteText(benchmark::State &state)
{
    Message big = entry(1);
    big.content = QStringLiteral("0123456789abcdef").repeated(1 << 16);
    MessageListView list(false);
    list.resize(style::kTalkBlockWidth, style::kTalkListHeight);
    list.show();
    for (auto _ : state) {
        list.setMessages({}, kPeer);
        list.setMessages({big}, kPeer);
        draw(list);
    }
}
BENCHMARK(BM_MegabyteText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
