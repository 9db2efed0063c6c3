#pragma once

#include "common/result.h"
#include "store/historypage.h"

#include <QString>

#include <array>

struct sqlite3;
struct sqlite3_stmt;

namespace ryvo {

// The pages of a conversation, read by id on SQLite's own interface (statements prepared once per
// connection, as NativeStatements does for the message path). Owned by the store for one
// connection on one thread; destroyed before that connection is closed. A failing read prints the
// console line of the store; a row with a NULL column fails the whole page, as it fails the
// history. Rows marked unverified (the side table message_unverified) read with that mark.
class HistoryReads
{
public:
    explicit HistoryReads(sqlite3 *db);
    ~HistoryReads();
    HistoryReads(const HistoryReads &) = delete;
    HistoryReads &operator=(const HistoryReads &) = delete;

    // The newest `limit` rows with an id below `beforeId` (limit < 0: all of them), oldest first;
    // `more` tells whether older rows remain.
    Result<HistoryPage> before(const QString &ip, qint64 beforeId, int limit);
    // The oldest `limit` rows with an id above `afterId` (limit < 0: all of them), oldest first;
    // `more` tells whether newer rows remain.
    Result<HistoryPage> after(const QString &ip, qint64 afterId, int limit);

private:
    enum Kind { Before, After, Marks, kKinds };
    Result<HistoryPage> read(Kind kind, const QString &ip, qint64 id, int limit);
    void readMarks(HistoryPage &page);

    sqlite3 *m_db;
    std::array<sqlite3_stmt *, kKinds> m_statements{};
};

} // namespace ryvo
