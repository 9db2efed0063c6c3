/*
 * Turns successive chunks of a byte stream into events by following brace depth and string state
 * from one call to the next. feed() looks for an opening brace, lets scan() follow the object from
 * there, and stores an unfinished tail together with how far it was scanned. Once an object is
 * dropped, the same scan state carries on without storing bytes until its closing brace.
 */
#include "transport/jsonobjectframer.h"

namespace ryvo {

namespace {

bool isJsonWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void JsonObjectFramer::resetScan()
{
    m_scanned = 0;
    m_depth = 0;
    m_inString = false;
    m_escaped = false;
    m_discarding = false;
}

qsizetype JsonObjectFramer::scan(const QByteArray &data, qsizetype pos, qsizetype end)
{
    for (; pos < end; ++pos) {
        const char c = data.at(pos);
        // Inside a string only an escape or the closing quote matters, so in {"a":"}"} the quoted
        // brace leaves the depth at 1.
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
        } else if (c == '"') {
            m_inString = true;
        } else if (c == '{') {
            ++m_depth;
        } else if (c == '}' && --m_depth == 0) {
            return pos + 1;
        }
    }
    return pos;
}

QList<JsonObjectFramer::Event> JsonObjectFramer::feed(const QByteArray &chunk)
{
    QList<Event> events;
    // `data` is the pending object followed by the new chunk; `start` marks the first byte not yet
    // handed out, so several objects in one chunk cost one copy rather than one per object. The
    // chunk is appended in place: an object arriving in many small reads is not copied whole on
    // each of them.
    QByteArray data;
    if (m_buffer.isEmpty()) {
        data = chunk;
    } else {
        m_buffer.append(chunk);
        data.swap(m_buffer);
    }
    qsizetype start = 0;
    // Resumes behind the bytes already scanned: with {"a": held (5 bytes) and 1} arriving,
    // scanning starts at 5 and ends at 7.
    qsizetype pos = start + m_scanned;
    qsizetype skipped = 0;
    bool skippedNonWhitespace = false;

    const auto flushSkipped = [&] {
        if (skippedNonWhitespace)
            events.append({Event::Kind::Skipped, {}, skipped});
        skipped = 0;
        skippedNonWhitespace = false;
    };

    while (pos < data.size()) {
        if (m_discarding) {
            pos = scan(data, pos, data.size());
            start = pos;
            if (m_depth == 0)
                resetScan();
            continue;
        }

        if (m_depth == 0) {
            const qsizetype open = data.indexOf('{', pos);
            const qsizetype end = open < 0 ? data.size() : open;
            for (qsizetype i = pos; i < end; ++i) {
                if (!isJsonWhitespace(data.at(i)))
                    skippedNonWhitespace = true;
            }
            // The count includes whitespace, but an event needs at least one other byte: " x {"
            // reports 3 skipped.
            skipped += end - pos;
            if (open < 0) {
                start = pos = data.size();
                break;
            }
            flushSkipped();
            start = open;
            pos = open;
        }

        pos = scan(data, pos, std::min(data.size(), start + kMaxObjectSize));
        const qsizetype length = pos - start;
        // Tested before the size limit, so an object whose closing brace is exactly the last
        // permitted byte is still delivered.
        if (m_depth == 0) {
            events.append({Event::Kind::Object, data.mid(start, length), length});
            start = pos;
            resetScan();
        } else if (length >= kMaxObjectSize) {
            events.append({Event::Kind::Oversized, {}, length});
            start = pos;
            m_scanned = 0;
            m_discarding = true;
        }
    }

    flushSkipped();
    if (m_depth > 0 && !m_discarding) {
        m_scanned = pos - start;
        if (start == 0)
            m_buffer.swap(data);
        else
            m_buffer = data.mid(start);
    }
    return events;
}

qsizetype JsonObjectFramer::dropPending()
{
    const qsizetype size = m_buffer.size();
    m_buffer = QByteArray();
    m_scanned = 0;
    // Depth and string state survive here, since the bytes still to come continue the dropped
    // object.
    m_discarding = m_depth > 0;
    if (!m_discarding)
        resetScan();
    return size;
}

} // namespace ryvo
