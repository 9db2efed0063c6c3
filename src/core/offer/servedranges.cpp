/*
 * Keeps a sorted list of half-open byte ranges for each pair of file and requester. Adding a range
 * clips it to the file, finds or makes the pair's entry, rebuilds the list with the range merged
 * in, and drops the entry once the file is complete. Reading the total does not refresh an entry's
 * age.
 */
#include "offer/servedranges.h"

#include <algorithm>

namespace ryvo {

ServedRanges::Served &ServedRanges::entry(const Key &key, qint64 size)
{
    auto found = m_files.find(key);
    if (found != m_files.end() && found->size != size)
        *found = Served{.size = size};
    if (found == m_files.end()) {
        if (m_files.size() >= kMaxFiles) {
            const auto oldest = std::min_element(m_files.begin(), m_files.end(), [](const Served &a, const Served &b) {
                return a.touched < b.touched;
            });
            m_files.erase(oldest);
        }
        found = m_files.insert(key, Served{.size = size});
    }
    // A counter instead of a clock time gives each touch a distinct value, so the oldest entry is
    // unambiguous.
    found->touched = ++m_clock;
    return *found;
}

bool ServedRanges::add(const QString &file, const QString &requester, qint64 size, qint64 first, qint64 length,
                       bool whole)
{
    if (size <= 0 || first < 0 || length <= 0 || first >= size)
        return false;
    // The length is cut to what remains before it is added, so the sum cannot overflow: size 100,
    // first 90, length 50 gives end 100.
    const qint64 end = std::min(size, first + std::min(length, size - first));
    const Key key{file, requester};
    Served &served = entry(key, size);

    // Merge [first, end) with the parts it touches or overlaps.
    QList<QPair<qint64, qint64>> merged;
    merged.reserve(served.parts.size() + 1);
    qint64 begin = first;
    qint64 stop = end;
    bool placed = false;
    for (const auto &part : std::as_const(served.parts)) {
        // Strict comparisons let ranges that merely touch fall through to the merge: [0, 50) and
        // [50, 100) become [0, 100).
        if (part.second < begin) {
            merged.append(part);
        } else if (part.first > stop) {
            if (!placed) {
                merged.append({begin, stop});
                placed = true;
            }
            merged.append(part);
        } else {
            begin = std::min(begin, part.first);
            stop = std::max(stop, part.second);
        }
    }
    if (!placed)
        merged.append({begin, stop});
    // Over the limit the old list stays as it was; a range that joins existing parts adds none and
    // still counts.
    if (merged.size() <= kMaxParts)
        served.parts = std::move(merged);
    if (whole && end == size)
        served.lastByteSentWhole = true;

    const bool all = served.lastByteSentWhole && served.parts.size() == 1 && served.parts.first().first == 0
        && served.parts.first().second == size;
    // Removal ends the life of the entry that served refers to, so the result is worked out
    // beforehand.
    if (all)
        m_files.remove(key);
    return all;
}

qint64 ServedRanges::servedBytes(const QString &file, const QString &requester) const
{
    const auto found = m_files.constFind(Key{file, requester});
    if (found == m_files.constEnd())
        return 0;
    qint64 total = 0;
    for (const auto &part : found->parts)
        total += part.second - part.first;
    return total;
}

} // namespace ryvo
