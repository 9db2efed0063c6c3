/*
 * Feeds arbitrary bytes to the program's parsers and name checks, and aborts the process as soon
 * as a result breaks a rule. The entry functions that take bytes are independent of each other:
 * each one turns its input into the form its parser expects, checks the result, and often parses
 * it again in pieces or after a round trip to compare. Refused input is an ordinary outcome that
 * returns 0; a broken rule goes through check() to fail(), which does not return. What stays
 * between calls is constant: a list of offers and a pair of identities, each built on first use.
 * The random-looking cuts come from the input itself, so a failing input fails again in the same
 * way.
 */
#include "fuzz/entries.h"

#include "common/ipv4.h"
#include "common/typedobject.h"
#include "common/utf8.h"
#include "discovery/datagrams.h"
#include "download/receivedmanifest.h"
#include "download/responsehead.h"
#include "download/safefilename.h"
#include "offer/byterange.h"
#include "offer/downloadaddress.h"
#include "offer/listdownloads.h"
#include "offer/offerrequesthandler.h"
#include "offer/requesthead.h"
#include "shell/peertable.h"
#include "fuzz/sealedidentities.h"
#include "security/identity.h"
#include "sitelink/sealedpayload.h"
#include "transport/jsonobjectframer.h"
#include "transport/serverconnection.h"
#include "transport/wireformat.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ryvo::fuzz {

namespace {

// Ends with SIGABRT in any build type, where assert() would vanish under NDEBUG. Being noreturn,
// it also lets a caller use a value right after the test that would have failed.
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// An ordinary function, so its condition is evaluated in any build. Calls with side effects, such
// as dropPending() in chatStream, can therefore stand inside the condition.
void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// What two runs of the framer are compared by: the objects in order, and a byte sum for the
// oversized ones. Skipped bytes are left out, so the comparison says nothing about how they are
// split into events.
struct Framed
{
    QList<QByteArray> objects;
    qsizetype oversized = 0;
};

// Takes the running result by value and hands it back, so a caller feeding pieces can move its
// total through one call after another. Without a second argument it starts from nothing.
Framed collect(const QList<JsonObjectFramer::Event> &events, Framed framed = {})
{
    for (const JsonObjectFramer::Event &event : events) {
        switch (event.kind) {
        case JsonObjectFramer::Event::Kind::Object:
            check(event.bytes.startsWith('{') && event.bytes.endsWith('}'), "an object runs from '{' to '}'");
            check(event.bytes.size() <= JsonObjectFramer::kMaxObjectSize, "an object fits the size limit");
            framed.objects.append(event.bytes);
            break;
        case JsonObjectFramer::Event::Kind::Skipped:
            check(event.size > 0, "a skip covers bytes");
            break;
        case JsonObjectFramer::Event::Kind::Oversized:
            check(event.size >= JsonObjectFramer::kMaxObjectSize, "only an object at the limit is oversized");
            framed.oversized += event.size;
            break;
        }
    }
    return framed;
}

// Compares the size as well as the parsed values, so two parses that find the same target but end
// the head at different bytes count as different.
bool sameHead(const RequestHead &a, const RequestHead &b)
{
    return a.status == b.status && a.size == b.size && a.target == b.target && a.range == b.range
        && a.ifRange == b.ifRange;
}

// Includes the bad line, so a malformed head must also be blamed on the same line however many
// bytes were there when it was parsed.
bool sameHead(const ResponseHead &a, const ResponseHead &b)
{
    return a.status == b.status && a.code == b.code && a.reason == b.reason && a.headers == b.headers
        && a.contentLength == b.contentLength && a.size == b.size && a.badLine == b.badLine;
}

// Blanks inside the value are fine, and so is an empty value: "a b" passes, " a" and "a\r" do not.
bool isTrimmedLine(const QByteArray &value)
{
    return value == value.trimmed() && !value.contains('\r') && !value.contains('\n');
}

// What a stored file name may not hold: a character a reader cannot see or that separates or
// means something to a file system, or half a character.
bool isStorableChar(const QString &name, qsizetype i)
{
    const QChar c = name.at(i);
    if (QStringView(u"<>:\"/\\|?*").contains(c))
        return false;
    // A pair is judged once, at its high half, by the category of the whole character. For
    // U+1F600, stored as D83D DE00, index 0 decides and index 1 is passed by the test below.
    if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
        const QChar::Category category = QChar::category(QChar::surrogateToUcs4(c, name.at(i + 1)));
        return category != QChar::Other_Format && category != QChar::Other_NotAssigned
            && category != QChar::Other_PrivateUse;
    }
    if (c.isLowSurrogate() && i > 0 && name.at(i - 1).isHighSurrogate())
        return true;
    // Half a character without its partner was not caught by the two tests above; it arrives here
    // as Other_Surrogate and is refused.
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

} // namespace

// Drops Qt's log messages, which would otherwise be written for input after input. Broken rules
// still show, because fail() writes to stderr without Qt. The handler is global to the process.
void quietConsole()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

// Frames the same stream once whole and once in pieces, compares the two, then puts each object of
// the whole run through both message readers. A seed of 0xff tries dropPending() in midstream
// instead of comparing.
int chatStream(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how the rest is cut into reads, so the same stream is also seen in
    // pieces of every size; what comes out must not depend on the cut.
    const int seed = data[0];
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    JsonObjectFramer whole;
    const Framed once = collect(whole.feed(stream));

    JsonObjectFramer pieces;
    Framed cut;
    // Unsigned arithmetic, so the overflow wraps as defined. The added 1 keeps a seed of 0 from
    // starting at state 0.
    unsigned state = unsigned(seed) * 2654435761u + 1;
    for (qsizetype at = 0; at < stream.size();) {
        state = state * 1103515245u + 12345u;
        // A piece has 1 to seed % 64 + 1 bytes: seed 0 gives single bytes, seed 63 up to 64 bytes,
        // and seed 64 single bytes again. The shift uses the generator's upper bits, as the low
        // ones repeat after short periods. The length is at least 1, so the loop ends.
        const qsizetype length = qMin<qsizetype>(stream.size() - at, 1 + (state >> 16) % (seed % 64 + 1));
        cut = collect(pieces.feed(stream.mid(at, length)), std::move(cut));
        at += length;
        // Checked after each read, not just at the end, so a buffer that outgrows the limit for a
        // moment is noticed too.
        check(pieces.heldBytes() >= pieces.pendingSize(), "held bytes cover the pending object");
        check(pieces.pendingSize() < JsonObjectFramer::kMaxObjectSize, "a pending object stays under the limit");
        // Drops at most once, at the read that crosses the middle: in a stream of 100 bytes, a
        // read from 40 to 60 does it, and the next one starts past 50. The framer must then go on
        // with whatever bytes follow.
        if (seed == 0xff && at * 2 >= stream.size() && at - length < stream.size() / 2)
            pieces.dropPending();
    }
    // Dropping in midstream loses bytes the whole run kept, so after seed 0xff the two runs may
    // rightly differ.
    if (seed != 0xff) {
        check(cut.objects == once.objects, "the objects do not depend on how the stream is cut");
        check(cut.oversized == once.oversized, "the oversized bytes do not depend on the cut");
        check(pieces.pendingSize() == whole.pendingSize(), "the pending object does not depend on the cut");
    }
    // Read before the drop, which leaves nothing to measure.
    const qsizetype pending = pieces.pendingSize();
    check(pieces.dropPending() == pending, "dropping tells what was pending");
    check(pieces.heldBytes() == 0, "a dropped object frees its memory");

    // as_const keeps the loop from detaching the shared list. These objects come from the uncut
    // run, so the readers below see them for seed 0xff too.
    for (const QByteArray &object : std::as_const(once.objects)) {
        // The framer guarantees braces and size, not the encoding, so an object that is not UTF-8
        // is skipped here without complaint.
        const Result<QString> text = decodeUtf8Strict(object);
        if (!text)
            continue;
        // Holds only if the strict decoder neither replaces a bad byte nor accepts a second
        // spelling of a character; either would encode back to other bytes.
        check(text->toUtf8() == object, "valid UTF-8 decodes and encodes back to the same bytes");
        const Result<TypedObject> message = readTypedObject(*text);
        const std::optional<wire::ChatMessage> quick = wire::readChatMessage(*text);
        if (!message) {
            // The rule runs one way: the quick reader may give up on a message the full parser
            // takes, but it may not accept one the full parser refuses.
            check(!quick, "the one-pass reader takes nothing the full parser refuses");
            check(!message.error().isEmpty(), "a refused message has a reason");
            continue;
        }
        const QJsonValue content = message->object.value(QStringLiteral("content"));
        // Where both readers accept, they must agree on type and content, and the content must
        // really be a JSON string: toString() gives an empty text for a number, which could hide a
        // difference.
        if (quick)
            check(quick->type == message->type && content.isString() && quick->content == content.toString(),
                  "the one-pass reader reads what the full parser reads");
        // Takes the part after the last slash of a text the sender chose. fileName() works on the
        // text alone and looks up no file; the result is dropped, as the call just has to survive
        // any content.
        if (content.isString())
            (void)QFileInfo(content.toString()).fileName();
    }
    return 0;
}

// The input has to get through three stages, UTF-8, typed object and address list, and a refusal
// at any of them ends the run.
int peerAddresses(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Result<QString> text = decodeUtf8Strict(bytes);
    if (!text)
        return 0;
    const Result<TypedObject> answer = readTypedObject(*text);
    if (!answer)
        return 0;
    const Result<QStringList> addresses = wire::readPeerAddresses(*answer);
    if (!addresses) {
        check(!addresses.error().isEmpty(), "a refused answer has a reason");
        return 0;
    }
    check(addresses->size() <= wire::kMaxPeerAddresses, "at most the bounded number of addresses");
    for (const QString &address : *addresses) {
        check(bool(checkHostIPv4(address)), "only host addresses");
        // Counting for each address is quadratic, which is affordable because the list's size was
        // checked against its limit just above.
        check(addresses->count(address) == 1, "no address twice");
    }
    // Writes the list as an answer and reads it back; the lists are compared in order, so a
    // reordering counts as a difference too.
    check(*wire::readPeerAddresses(*readTypedObject(QString::fromUtf8(wire::peerAddressesAnswer(*addresses)))) == *addresses,
          "an answer written from what was read reads the same");
    return 0;
}

// Classifies the datagram and carries on only with the kind meant to be passed on, which it gives
// to an empty peer table.
int discoveryDatagram(const std::uint8_t *data, std::size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    const datagrams::Incoming incoming = datagrams::readIncoming(datagram);
    switch (incoming.kind) {
    case datagrams::Incoming::Kind::Empty:
        check(incoming.text.isEmpty(), "only an empty text is empty");
        return 0;
    case datagrams::Incoming::Kind::Malformed:
        check(!incoming.error.isEmpty(), "a malformed datagram has a reason");
        return 0;
    case datagrams::Incoming::Kind::Search:
        return 0;
    case datagrams::Incoming::Kind::PassOn:
        break;
    }
    // A new table for each input, so the counts below depend on this datagram alone.
    PeerTable table;
    const QString sender = QStringLiteral("192.0.2.7");
    const Result<void> taken = table.foundServer(incoming.datagram, sender);
    // A datagram may also be refused, or taken without adding anyone; the steps below need a peer
    // in the table.
    check(table.devices().size() <= 1, "one datagram adds at most one peer");
    if (!table.devices().isEmpty()) {
        check(taken.has_value(), "an added peer has no refusal");
        check(table.devices().first()->ipAddress == sender, "the peer is known by its sender's address");
        // The same datagram again changes nothing; a leave notice removes the peer.
        (void)table.foundServer(incoming.datagram, sender);
        // The sender's address is the key, so a second announcement from it must not make a second
        // record.
        check(table.devices().size() == 1, "the first record per address wins");
        (void)table.foundServer(datagrams::readIncoming(datagrams::leave()).datagram, sender);
        // The notice goes through readIncoming() first, the way a received one would, and must
        // find the peer by the sender's address alone.
        check(table.devices().isEmpty(), "a leave notice removes the peer");
    }
    return 0;
}

// Asks both the list and the handler about the same target, first for who may match, then for what
// is answered.
int offerRequest(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the requester: the peer the files were offered to, or another.
    const QHostAddress requester(data[0] & 1 ? QStringLiteral("192.0.2.7") : QStringLiteral("::ffff:192.0.2.8"));
    // A view into the input, with no copy, so it must not outlive this call. With one byte of
    // input it is empty, which is a case worth trying.
    const QByteArrayView target(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Built on the first call and constant after that, so inputs cannot influence each other
    // through it.
    static const ListDownloads downloads = [] {
        ListDownloads list;
        // Paths that do not exist: a match ends in a refusal, never in a read.
        list.append(QStringLiteral("/nonexistent-ryvo-fuzz/report.pdf"), QStringLiteral("192.0.2.7"));
        list.append(QStringLiteral("/nonexistent-ryvo-fuzz/n\u00e4me with blank.txt"), QStringLiteral("192.0.2.7"));
        // Offered to the other requester, and with '+' and '%' in its name, the characters that
        // URL decoding can mistake. The second requester arrives in IPv4-mapped IPv6 form, so this
        // entry matches only if that form counts as equal to 192.0.2.8.
        list.append(QStringLiteral("/nonexistent-ryvo-fuzz/a+b%.txt"), QStringLiteral("192.0.2.8"));
        return list;
    }();

    const std::optional<QString> name = OfferRequestHandler::requestedName(target);
    if (name) {
        const std::optional<OfferedFile> match = downloads.match(*name, requester);
        if (match) {
            check(QFileInfo(match->path).fileName() == *name, "a match has the requested base name");
            check(QHostAddress(match->peerAddress).isEqual(requester, QHostAddress::TolerantConversion),
                  "a match was offered to the requester");
        }
    }
    const OfferRequestHandler handler(downloads);
    const OfferAnswer answer = handler.answer(target, requester);
    // The status is the same whether the target is unreadable, names nothing on the list, was
    // offered to someone else or matches a missing file, so the answer does not tell these apart.
    check(answer.status == 403, "files that do not exist are never served");
    check(!answer.file.isValid(), "a refusal holds no file");
    return 0;
}

// Parses the bytes whole, checks that result on its own, then parses growing prefixes against it.
int requestHead(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses where the bytes are cut into reads. The server parses everything it
    // has after each read, so every prefix must agree with the whole: undecided until the head
    // is complete or wrong, and the same answer from then on.
    const int seed = data[0];
    const QByteArrayView received(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const RequestHead whole = parseRequestHead(received);

    switch (whole.status) {
    case RequestHead::Status::Complete:
        check(whole.size > 0 && whole.size <= received.size(), "a complete head lies within the bytes");
        check(received[whole.size - 1] == '\n', "a complete head ends with its empty line");
        check(!whole.target.isEmpty(), "a complete head has a target");
        for (const char c : whole.target)
            check(c > ' ' && c != 0x7f, "a target holds no blank or control byte");
        check(!whole.range || isTrimmedLine(*whole.range), "a range value is one trimmed line");
        check(!whole.ifRange || isTrimmedLine(*whole.ifRange), "an if-range value is one trimmed line");
        // Parses again with exactly the head's own bytes, so neither a body nor a following
        // request can have leaked into the result.
        check(sameHead(parseRequestHead(received.first(whole.size)), whole),
              "the bytes after a complete head do not change it");
        break;
    case RequestHead::Status::Malformed:
        check(whole.target.isEmpty(), "a malformed head hands out no target");
        [[fallthrough]];
    case RequestHead::Status::Incomplete:
        check(whole.size == 0, "only a complete head has a size");
        break;
    }

    // The first answer other than Incomplete. Later prefixes are held to it, and so, after the
    // loop, is the whole.
    std::optional<RequestHead> decided;
    unsigned state = unsigned(seed) * 2654435761u + 1;
    for (qsizetype at = 0; at < received.size();) {
        state = state * 1103515245u + 12345u;
        // Moves the end of the prefix, not its start: with seed 0 the parser sees 1 byte, then 2,
        // then 3. The last prefix is the whole input.
        at = qMin<qsizetype>(received.size(), at + 1 + (state >> 16) % (seed % 64 + 1));
        const RequestHead partial = parseRequestHead(received.first(at));
        if (decided)
            check(sameHead(partial, *decided), "a decided head stays decided as more bytes arrive");
        else if (partial.status != RequestHead::Status::Incomplete)
            decided = partial;
    }
    // If nothing was decided, the whole must be undecided too. That covers empty input, for which
    // the loop never runs.
    check(decided ? sameHead(*decided, whole) : whole.status == RequestHead::Status::Incomplete,
          "the head read in pieces is the head read whole");

    if (whole.status == RequestHead::Status::Complete && whole.range) {
        // The sizes are the edges: in an empty file no range can be satisfiable, and the largest
        // qint64 brings out arithmetic that overflows. The last position is inclusive, so a file
        // of 1000 bytes allows 999 at most.
        for (const qint64 fileSize : {qint64(0), qint64(1), qint64(1000), qint64(1) << 40,
                                      std::numeric_limits<qint64>::max()}) {
            const ByteRange range = parseByteRange(*whole.range, fileSize);
            if (range.kind == ByteRange::Kind::Satisfiable) {
                check(range.first >= 0 && range.first <= range.last && range.last < fileSize,
                      "a satisfiable range lies within the file");
                check(range.length() >= 1 && range.length() <= fileSize, "a satisfiable range has a length");
            }
        }
    }
    (void)OfferRequestHandler::requestedName(whole.target);
    return 0;
}

// Works like requestHead, with a limit on the head's length as a further way to end.
int responseHead(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses where the bytes are cut into reads and, with its high bit, a small
    // limit, so that heads past the limit are reached with short inputs too. The client parses
    // everything it has after each read: every prefix must agree with the whole.
    const int seed = data[0];
    // Seed 0x80 gives a limit of 16 bytes and 0xff gives 16 + 127 * 4 = 524; seeds below 0x80 keep
    // the real limit. The low six bits also set the read size, so the two choices are tied
    // together.
    const qsizetype limit = seed & 0x80 ? 16 + (seed & 0x7f) * 4 : ResponseHead::kMaxBytes;
    const QByteArrayView received(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const ResponseHead whole = parseResponseHead(received, limit);

    switch (whole.status) {
    case ResponseHead::Status::Complete: {
        check(whole.size > 0 && whole.size <= received.size() && whole.size <= limit,
              "a complete head lies within the bytes and the limit");
        check(received[whole.size - 1] == '\n', "a complete head ends with its empty line");
        check(whole.code >= 100 && whole.code <= 599, "a status code lies in 100-599");
        check(!whole.reason.contains('\r') && !whole.reason.contains('\n'), "a reason is one line");
        check(whole.badLine.isEmpty(), "a complete head names no bad line");
        QList<QByteArray> names;
        std::optional<qint64> announced;
        for (const auto &[name, value] : whole.headers) {
            check(!name.isEmpty() && !name.contains(':') && !name.contains(' ') && isTrimmedLine(name),
                  "a header name is a token");
            check(isTrimmedLine(value), "a header value is one trimmed line");
            // Header names do not depend on case, so "Content-Length" and "content-length" would
            // be the same header twice.
            const QByteArray lower = name.toLower();
            check(!names.contains(lower), "each header name occurs once");
            names.append(lower);
            if (lower == "content-length") {
                bool ok = false;
                announced = value.toLongLong(&ok);
                check(ok && *announced >= 0, "a Content-Length kept is a number");
            }
        }
        // Compares optionals, so it also demands that no length is reported when the header is
        // absent.
        check(whole.contentLength == announced, "the length is the Content-Length header's");
        check(sameHead(parseResponseHead(received.first(whole.size), limit), whole),
              "the bytes after a complete head do not change it");
        break;
    }
    case ResponseHead::Status::Malformed:
        check(!whole.badLine.contains('\n'), "a bad line is one line");
        check(whole.headers.isEmpty() && whole.code == 0 && whole.size == 0, "a malformed head hands out nothing");
        break;
    case ResponseHead::Status::TooLong:
        // Passes on to the checks below, as a head that is too long must be as empty as an
        // undecided one.
        check(received.size() > limit, "only more bytes than the limit are too long");
        [[fallthrough]];
    case ResponseHead::Status::Incomplete:
        check(whole.headers.isEmpty() && whole.code == 0 && whole.size == 0 && whole.badLine.isEmpty(),
              "an undecided or too long head hands out nothing");
        break;
    }

    std::optional<ResponseHead> decided;
    unsigned state = unsigned(seed) * 2654435761u + 1;
    for (qsizetype at = 0; at < received.size();) {
        state = state * 1103515245u + 12345u;
        at = qMin<qsizetype>(received.size(), at + 1 + (state >> 16) % (seed % 64 + 1));
        const ResponseHead partial = parseResponseHead(received.first(at), limit);
        // TooLong counts as decided here, so once a prefix has passed the limit, more bytes must
        // not turn the answer into a complete or malformed head.
        if (decided)
            check(sameHead(partial, *decided), "a decided head stays decided as more bytes arrive");
        else if (partial.status != ResponseHead::Status::Incomplete)
            decided = partial;
    }
    check(decided ? sameHead(*decided, whole) : whole.status == ResponseHead::Status::Incomplete,
          "the head read in pieces is the head read whole");
    return 0;
}

int fileName(const std::uint8_t *data, std::size_t size)
{
    // The input is UTF-16, so that names with half a character are tried as well as whole ones:
    // safeFileName takes any text, whatever its callers refused before.
    QString offered(qsizetype(size / 2), Qt::Uninitialized);
    // Two bytes make one unit, low byte first: 41 00 is "A", and 3D D8 is the high half D83D. An
    // odd last byte is ignored.
    for (qsizetype i = 0; i < offered.size(); ++i)
        offered[i] = QChar(char16_t(data[2 * i] | data[2 * i + 1] << 8));

    const QString stored = safeFileName(offered);
    check(!stored.isEmpty() && stored != QLatin1String(".") && stored != QLatin1String(".."),
          "a stored name is never empty, \".\" or \"..\"");
    check(stored.front() != QLatin1Char('.') && !stored.front().isSpace(), "a stored name starts visibly");
    check(stored.back() != QLatin1Char('.') && !stored.back().isSpace(), "a stored name ends visibly");
    for (qsizetype i = 0; i < stored.size(); ++i)
        check(isStorableChar(stored, i), "a stored name holds only characters a file system keeps as they are");
    // The limit counts UTF-8 bytes, not characters: a name of 100 "ä" takes 200.
    check(stored.toUtf8().size() <= kMaxFileNameBytes, "a stored name fits the length limit");
    // folderManifest relies on this: it recognises a safe part by safeFileName() returning it
    // unchanged.
    check(safeFileName(stored) == stored, "a stored name is kept as it is when offered again");

    // The offer server must decode the request the downloader sends to exactly the offered name.
    if (offered.isEmpty() || !offered.isValidUtf16())
        return 0;
    // From here on the name as offered is used, not the stored one, since the other side knows the
    // file by the former.
    const QUrl address = downloadAddress(QStringLiteral("192.0.2.7"), offered);
    check(address.isValid(), "a download address is a valid URL");
    check(address.host() == QLatin1String("192.0.2.7") && address.port() == kOfferPort,
          "a name does not change where the download goes");
    // A '?' or '#' in the name has to be encoded, or the rest of the name would leave the path.
    check(!address.hasQuery() && !address.hasFragment(), "a name adds no query or fragment");
    // Without scheme and authority the path is left, which is the form a request line carries and
    // requestedName() reads.
    const QByteArray target = address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded);
    const std::optional<QString> requested = OfferRequestHandler::requestedName(target);
    check(requested && *requested == offered, "the offer server reads the name that was offered");
    return 0;
}

// Replays the order in which the entries would be created, folders first, and checks each one
// against the names before it.
int folderManifest(const std::uint8_t *data, std::size_t size)
{
    const Result<ReceivedManifest> manifest =
        parseFolderManifest(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!manifest) {
        check(!manifest.error().isEmpty(), "a refused list says why");
        return 0;
    }
    const auto checkLocal = [](const QString &local) {
        check(!local.isEmpty() && !local.startsWith(QLatin1Char('/')), "a stored path is relative and not empty");
        check(local.toUtf8().size() <= ReceivedManifest::kMaxPathBytes, "a stored path fits the length limit");
        // split() keeps empty parts, so "a//b" and "a/" fail here as well as "a/../b".
        for (const QString &part : local.split(QLatin1Char('/')))
            check(!part.isEmpty() && part != QLatin1String("..") && part != QLatin1String(".") && safeFileName(part) == part,
                  "every part of a stored path is a safe file name");
    };
    // Folders and files share this set, and names are case-folded, so "Docs" and "docs" clash as
    // they would on a file system that ignores case.
    QSet<QString> names;
    for (const QString &folder : manifest->folders) {
        checkLocal(folder);
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        // A folder without a slash lies at the top and needs no parent; "a/b" needs "a" earlier in
        // the list. Its own name is added only after both checks.
        check(slash < 0 || names.contains(folder.left(slash).toCaseFolded()), "a folder comes after its parent");
        check(!names.contains(folder.toCaseFolded()), "a folder is listed once");
        names.insert(folder.toCaseFolded());
    }
    qint64 total = 0;
    for (const ReceivedManifest::File &file : manifest->files) {
        checkLocal(file.local);
        check(file.size >= 0, "a size is not negative");
        check(!names.contains(file.local.toCaseFolded()), "no two entries share a stored name");
        names.insert(file.local.toCaseFolded());
        const qsizetype slash = file.local.lastIndexOf(QLatin1Char('/'));
        check(slash < 0 || names.contains(file.local.left(slash).toCaseFolded()), "a file's folder is made before it");
        total += file.size;
    }
    check(total == manifest->totalSize && total <= ReceivedManifest::kMaxTotalBytes, "the total is the sum, within the limit");
    return 0;
}

// Tries the input twice: as a sealed payload for a fixed recipient, and as the plain content
// object found inside one.
int sealedPayload(const std::uint8_t *data, std::size_t size)
{
    struct Ends
    {
        Identity sender;
        Identity recipient;
        PinnedCertificates pinned;
    };
    // The keys are loaded once for the whole run. Failing to load them is fatal, as the checks
    // below would mean nothing without them.
    static const Ends ends = [] {
        Result<Identity> sender = Identity::fromPem(QByteArray(kSealedSenderPem));
        Result<Identity> recipient = Identity::fromPem(QByteArray(kSealedRecipientPem));
        if (!sender || !recipient)
            fail("the fixed identities load");
        PinnedCertificates pinned;
        // The sender is the one certificate pinned, so a payload signed by anyone else, the
        // recipient included, must not open.
        pinned.insert(sender->fingerprint(), sender->certificate().toDer());
        return Ends{*sender, *recipient, pinned};
    }();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const sealed::Opened opened = sealed::open(input, ends.recipient, ends.pinned);
    if (opened.status == sealed::Opened::Status::Opened) {
        // Three identities have to line up: the signer, the sender named in the content and the
        // recipient named there. The last keeps a payload made for someone else from being
        // accepted here.
        check(opened.signer == ends.sender.fingerprint(), "an opened payload comes from the pinned sender");
        check(opened.content.from == opened.signer, "an opened payload names its signer");
        check(opened.content.to == ends.recipient.fingerprint(), "an opened payload names this recipient");
    } else {
        // Compares with a default-made content, so a payload refused late, after some fields were
        // read, must not leave those fields behind.
        check(opened.content == SealedContent(), "a refused payload yields no content");
    }
    // Arbitrary bytes hardly ever get through the seal, so the content parser is also given the
    // input directly. The contents are compared, not the bytes, as the encoder may write the same
    // object differently from the input.
    if (const std::optional<SealedContent> content = sealed::parseContent(input)) {
        check(sealed::parseContent(sealed::encodeContent(*content)) == content, "a content object reads back as written");
    }
    return 0;
}

} // namespace ryvo::fuzz
