#pragma once

#include "common/result.h"
#include "store/historypage.h"

#include <QList>
#include <QString>

#include <array>

struct sqlite3;
struct sqlite3_stmt;

namespace ryvo {

// A stretch of text to mark: `length` characters from `start`.
struct TextMark
{
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const TextMark &other) const = default;
};

// One message a search found: its row, and the part of its text to show (all of a short text,
// around the matches in a long one) with the matched words marked.
struct SearchHit
{
    StoredMessage stored;
    QString excerpt;
    QList<TextMark> marks; // in excerpt, in order
};

// The full-text index of the message contents (sql::kCreateSearchTable), beside the table
// `message`, which it never changes. Owned by the store for one connection on one thread, with
// its statements on SQLite's own interface; destroyed before that connection is closed.
//
// The index holds exactly the rows with an id up to indexedUpTo(), and grows by indexStep(), in
// the order of the ids: rows are stored without waiting for it, and whoever owns the store brings
// it up to date a moment later and before each search (SearchIndexer). A file without the index
// gets it, empty, when opened; one whose index was written by another program version (another
// table text) gets it anew. Ids of deleted rows are never used again (AUTOINCREMENT), so the
// index can never credit one message's words to another.
//
// A file in which the table cannot be made (read-only, an SQLite without FTS5) opens without
// search: isAvailable() is false and the reason was printed. A failing index statement prints the
// store's console line; the index then asks to be made anew (needsRebuild()). Nothing here can
// fail the storing or deleting of a message.
class SearchIndex
{
public:
    explicit SearchIndex(sqlite3 *db);
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    // Makes the table when it is missing or not this version's, and finds how far it reaches.
    Result<void> open();
    bool isAvailable() const { return m_available; }
    // True when open() made the table (a file of an earlier version, or a new file).
    bool wasCreated() const { return m_created; }
    qint64 indexedUpTo() const { return m_indexedUpTo; }
    // The id of the newest stored row (0 for none).
    Result<qint64> newestRowId();
    // Indexes the next rows after indexedUpTo(), at most `maxRows`, in one transaction; the
    // number indexed (0 when the index is complete).
    Result<int> indexStep(int maxRows);
    // Takes the indexed rows of the conversation with `ip` out of the index. Runs inside the
    // transaction that deletes them, before the delete. A failure asks for a rebuild.
    Result<void> unindexConversation(const QString &ip);
    // A statement on the index failed: it is made anew, empty, with make() and built again.
    bool needsRebuild() const { return m_needsRebuild; }
    // Drops the table and makes it anew, empty.
    Result<void> make();

    // The newest `limit` messages whose text holds every word typed in `text`, newest first, with
    // their "not verified" marks (Message::unverified). A
    // word matches the words it begins, a single character only the word it equals,
    // case and accents ignored; FTS5's own syntax in `text` is searched as plain words. Only
    // indexed rows are found. Text without a letter or digit finds nothing.
    Result<QList<SearchHit>> search(const QString &text, int limit);

    // The FTS5 expression for `text` as a person typed it: each word a quoted phrase, a prefix
    // unless it is a single character; empty when no word has a letter or digit.
    static QString matchExpression(const QString &text);
    // The excerpt of sql::kSearch: the text without its marks, and where the marks were.
    static std::pair<QString, QList<TextMark>> readMarks(const QString &marked);

private:
    enum Kind { IndexedUpTo, NewestRow, StepEnd, IndexRows, Unindex, Search, kKinds };

    Result<sqlite3_stmt *> prepared(Kind kind);
    std::unexpected<QString> failed(const QString &statement, const QString &reason);
    Result<void> execute(const char *statement);
    Result<qint64> scalar(Kind kind);
    void finalizeAll();
    // Marks the hits stored as not verified (the side table message_unverified).
    void readUnverified(QList<SearchHit> &hits);

    sqlite3 *m_db;
    std::array<sqlite3_stmt *, kKinds> m_statements{};
    sqlite3_stmt *m_unverified = nullptr;
    bool m_available = false;
    bool m_created = false;
    bool m_needsRebuild = false;
    qint64 m_indexedUpTo = 0;
};

} // namespace ryvo
