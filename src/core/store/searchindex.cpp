/*
 * Keeps a full-text index of the stored messages and answers searches from it. open() finds a
 * usable table or has make() create an empty one; indexStep() then feeds it rows in the order of
 * their ids and moves m_indexedUpTo, which unindexConversation() uses as the limit of what it
 * removes. search() turns the typed text into an FTS5 expression, runs it, separates the excerpts
 * from their marks and adds the unverified flags. Statements are prepared on first use and kept
 * until finalizeAll(). A failed change to the index sets m_needsRebuild, which only make() clears.
 */
#include "store/searchindex.h"

#include "common/console.h"
#include "store/sqliterows.h"
#include "store/statements.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <tuple>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace ryvo {

namespace {

// Private-use characters that delimit a match in the excerpt; readMarks() takes them out again.
constexpr char16_t kMarkStart = 0xE000;
constexpr char16_t kMarkEnd = 0xE001;

// The numbers follow the order of SearchIndex::Kind, from IndexedUpTo (0) to Search (5, the
// default branch). A kind added or moved there needs the same change here.
const char *statementText(int kind)
{
    switch (kind) {
    case 0: return sql::kIndexedUpTo;
    case 1: return sql::kNewestRow;
    case 2: return sql::kStepEnd;
    case 3: return sql::kIndexRows;
    case 4: return sql::kUnindexConversation;
    default: return sql::kSearch;
    }
}

// The characters the unicode61 tokenizer keeps in a word (categories L*, N* and Co); everything
// else separates words. Marks stay with the letter they follow.
bool isWordCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Other_PrivateUse:
        return true;
    default:
        return false;
    }
}

// Combining marks neither count as characters of a word nor end it: "cafe" followed by a combining
// acute accent is one part of length 4.
bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

} // namespace

SearchIndex::SearchIndex(sqlite3 *db)
    : m_db(db)
{
}

SearchIndex::~SearchIndex()
{
    finalizeAll();
}

// Finalizing null does nothing, so this may run at any time. The pointers are set to null so that
// prepared() prepares anew after make() has replaced the table.
void SearchIndex::finalizeAll()
{
    for (sqlite3_stmt *&statement : m_statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    sqlite3_finalize(m_unverified);
    m_unverified = nullptr;
}

void SearchIndex::readUnverified(QList<SearchHit> &hits)
{
    // front() and back() below need at least one hit.
    if (hits.isEmpty())
        return;
    // Not one of the index's own statements: a file without the side table (read-only) simply has
    // no marks, and the index is not made anew for it.
    if (!m_unverified
        && sqlite3_prepare_v3(m_db, sql::kUnverifiedBetween, -1, SQLITE_PREPARE_PERSISTENT, &m_unverified, nullptr)
            != SQLITE_OK) {
        m_unverified = nullptr;
        return;
    }
    // Hits are newest first: they span the ids from the last one to the first.
    sqlite3_bind_int64(m_unverified, 1, hits.back().stored.id);
    sqlite3_bind_int64(m_unverified, 2, hits.front().stored.id);
    // The range can also hold marked messages that are no hits. With hits 90, 40 and 12 it spans
    // 12 to 90, and a marked 50 is read but matches nothing below.
    QSet<qint64> marked;
    while (sqlite3_step(m_unverified) == SQLITE_ROW)
        marked.insert(sqlite3_column_int64(m_unverified, 0));
    sqlite3_reset(m_unverified);
    for (SearchHit &hit : hits) {
        if (marked.contains(hit.stored.id))
            hit.stored.message.unverified = true;
    }
}

std::unexpected<QString> SearchIndex::failed(const QString &statement, const QString &reason)
{
    const QString line = statement + QStringLiteral(": ") + reason;
    console(QStringLiteral("history database statement failed: ") + line);
    return failure(line);
}

// For statements run once, without parameters or rows. Unlike failed() it prints nothing; the
// reason goes to the caller alone.
Result<void> SearchIndex::execute(const char *statement)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, statement, nullptr, nullptr, &error) == SQLITE_OK)
        return {};
    // SQLite may leave `error` null, hence the fallback to the connection's own message. The text
    // is copied before it is freed.
    const QString reason = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
    sqlite3_free(error);
    return failure(QString::fromLatin1(statement) + QStringLiteral(": ") + reason);
}

// A failed prepare is not kept, so the next call tries again. The persistent flag tells SQLite
// that the statement will be held for a long time.
Result<sqlite3_stmt *> SearchIndex::prepared(Kind kind)
{
    if (sqlite3_stmt *statement = m_statements[kind])
        return statement;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, statementText(kind), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return failed(QString::fromUtf8(statementText(kind)), QString::fromUtf8(sqlite3_errmsg(m_db)));
    m_statements[kind] = statement;
    return statement;
}

Result<qint64> SearchIndex::scalar(Kind kind)
{
    const Result<sqlite3_stmt *> statement = prepared(kind);
    if (!statement)
        return failure(statement.error());
    Result<qint64> value = sqlite3_step(*statement) == SQLITE_ROW
        ? Result<qint64>(sqlite3_column_int64(*statement, 0))
        : Result<qint64>(failed(QString::fromUtf8(statementText(kind)), QString::fromUtf8(sqlite3_errmsg(m_db))));
    // The value and the error text are taken before the reset, which ends the row; without the
    // reset the cached statement would keep its read open.
    sqlite3_reset(*statement);
    return value;
}

// Compares the CREATE text SQLite recorded for the table with the one of this program, character
// for character; any difference means a new, empty index. Both flags are cleared first, so an
// early failure leaves the index unavailable.
Result<void> SearchIndex::open()
{
    m_available = false;
    m_created = false;
    QString existing;
    bool found = false;
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT sql FROM sqlite_master WHERE name = ?1", -1, &statement, nullptr) != SQLITE_OK)
            return failure(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_bind_text(statement, 1, sql::kSearchTable, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            found = true;
            existing = sqliterows::columnText(statement, 0);
        }
        // Finalized before make() can run: a SELECT still in progress would make DROP TABLE fail
        // as locked.
        sqlite3_finalize(statement);
    }
    if (!found || existing != QLatin1String(sql::kCreateSearchTable)) {
        if (found)
            qCInfo(lcStore).noquote() << "search index of another version replaced:" << existing;
        if (const Result<void> made = make(); !made)
            return made;
        m_created = true;
        return {};
    }
    // The table fits; the index itself tells how far it reaches.
    const Result<qint64> upTo = scalar(IndexedUpTo);
    if (!upTo)
        return failure(upTo.error());
    m_indexedUpTo = *upTo;
    m_available = true;
    return {};
}

Result<void> SearchIndex::make()
{
    // No statement on the table may be left in progress when it is dropped. Until the new table
    // stands, the index counts as unavailable.
    finalizeAll();
    m_available = false;
    // Together, so that an interrupted change leaves the index as it was.
    if (Result<void> begun = execute("SAVEPOINT make_search_index"); !begun)
        return begun;
    Result<void> made = execute("DROP TABLE IF EXISTS message_fts");
    if (made)
        made = execute(sql::kCreateSearchTable);
    // ROLLBACK TO undoes the changes but keeps the savepoint open, so RELEASE has to follow. The
    // first error is the one returned.
    if (!made) {
        (void)execute("ROLLBACK TO make_search_index");
        (void)execute("RELEASE make_search_index");
        return made;
    }
    // Releasing an outermost savepoint commits and can fail like any commit; the savepoint is then
    // still open and is undone the same way.
    if (Result<void> released = execute("RELEASE make_search_index"); !released) {
        (void)execute("ROLLBACK TO make_search_index");
        (void)execute("RELEASE make_search_index");
        return released;
    }
    // An empty index reaches up to id 0, so the next indexStep() starts at the first row.
    m_indexedUpTo = 0;
    m_needsRebuild = false;
    m_available = true;
    return {};
}

Result<qint64> SearchIndex::newestRowId()
{
    return scalar(NewestRow);
}

// Works in two statements: the first finds the id at which this step ends, the second indexes the
// rows up to it. With 10 indexed, maxRows 3 and rows 11, 14, 15 and 20, the end is 15, the result
// 3, and row 20 waits for the next call.
Result<int> SearchIndex::indexStep(int maxRows)
{
    if (!m_available)
        return failure(QStringLiteral("the search index is not available"));
    const Result<sqlite3_stmt *> endStatement = prepared(StepEnd);
    if (!endStatement)
        return failure(endStatement.error());
    sqlite3_bind_int64(*endStatement, 1, m_indexedUpTo);
    // At least one row is asked for, because a result of 0 tells the caller that the index is
    // complete.
    sqlite3_bind_int64(*endStatement, 2, std::max(1, maxRows));
    const int stepped = sqlite3_step(*endStatement);
    // NULL means that no row follows. The type is read before the value, since a conversion by
    // sqlite3_column_int64() would make it unreliable.
    const bool none = stepped == SQLITE_ROW && sqlite3_column_type(*endStatement, 0) == SQLITE_NULL;
    const qint64 end = stepped == SQLITE_ROW ? sqlite3_column_int64(*endStatement, 0) : 0;
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(*endStatement);
    if (stepped != SQLITE_ROW)
        return failed(QString::fromLatin1(sql::kStepEnd), error);
    if (none)
        return 0;

    const Result<sqlite3_stmt *> insert = prepared(IndexRows);
    if (!insert)
        return failure(insert.error());
    sqlite3_bind_int64(*insert, 1, m_indexedUpTo);
    sqlite3_bind_int64(*insert, 2, end);
    const bool done = sqlite3_step(*insert) == SQLITE_DONE;
    // Read directly after the insert, before another statement on the connection changes the
    // count.
    const int rows = sqlite3_changes(m_db);
    const QString insertError = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(*insert);
    if (!done) {
        m_needsRebuild = true;
        return failed(QString::fromLatin1(sql::kIndexRows), insertError);
    }
    // Moved only after the insert finished, so a failed step does not count its rows as indexed.
    m_indexedUpTo = end;
    return rows;
}

Result<void> SearchIndex::unindexConversation(const QString &ip)
{
    // With nothing indexed there is nothing to take out, and the caller's delete can go on.
    if (!m_available || m_indexedUpTo == 0)
        return {};
    const Result<sqlite3_stmt *> statement = prepared(Unindex);
    if (!statement) {
        // The messages may be deleted all the same, and the index would keep their words; only a
        // rebuild puts that right.
        m_needsRebuild = true;
        return failure(statement.error());
    }
    sqliterows::bindText(*statement, 1, ip);
    // Rows above this id have not been added yet, so the removal must stop there.
    sqlite3_bind_int64(*statement, 2, m_indexedUpTo);
    const bool done = sqlite3_step(*statement) == SQLITE_DONE;
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(*statement);
    // The cached statement outlives `ip`, so it does not hold on to the binding.
    sqlite3_clear_bindings(*statement);
    if (!done) {
        m_needsRebuild = true;
        return failed(QString::fromLatin1(sql::kUnindexConversation), error);
    }
    return {};
}

Result<QList<SearchHit>> SearchIndex::search(const QString &text, int limit)
{
    if (!m_available)
        return failure(QStringLiteral("the search index is not available"));
    const QString expression = matchExpression(text);
    // Nothing searchable was typed: an empty result and not a failure.
    if (expression.isEmpty())
        return QList<SearchHit>();
    // The local variable hides the method of that name, hence this->.
    const Result<sqlite3_stmt *> prepared = this->prepared(Search);
    if (!prepared)
        return failure(prepared.error());
    sqlite3_stmt *statement = *prepared;
    sqliterows::bindText(statement, 1, expression);
    sqlite3_bind_int(statement, 2, limit);
    const sqliterows::MessageColumns columns = sqliterows::MessageColumns::of(statement);
    // The excerpt is the last column of the statement, found by counting and not by a fixed
    // number.
    const int excerptColumn = sqlite3_column_count(statement) - 1;

    QList<SearchHit> hits;
    // Declared outside the loop because its last value tells a finished search from a failed one;
    // after a failure the hits read so far are discarded.
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        SearchHit hit;
        hit.stored = StoredMessage{columns.rowId(statement), columns.message(statement)};
        const QString marked = sqliterows::columnText(statement, excerptColumn);
        const QString &content = hit.stored.message.content;
        if (content.contains(QChar(kMarkStart)) || content.contains(QChar(kMarkEnd))) {
            // The text itself holds the mark characters: the marks cannot be told from it.
            hit.excerpt = marked;
            // The message's own characters of this kind go too, and hit.marks stays empty: the hit
            // is shown without highlighting and not with wrong stretches.
            hit.excerpt.remove(QChar(kMarkStart)).remove(QChar(kMarkEnd));
        } else {
            std::tie(hit.excerpt, hit.marks) = readMarks(marked);
        }
        hits.append(std::move(hit));
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (step != SQLITE_DONE)
        return failed(QString::fromUtf8(sql::kSearch) + QStringLiteral(" [") + expression + QLatin1Char(']'), error);
    // Runs once for the whole list, which must still be newest first.
    readUnverified(hits);
    return hits;
}

// Quotes each word so that FTS5 syntax in it is plain text. For example, caf* x -- becomes "caf*"*
// "x": the first is a prefix, the lone x must match exactly, and the two dashes are dropped.
QString SearchIndex::matchExpression(const QString &text)
{
    QStringList phrases;
    QString simplified = text;
    // Control characters separate words, as blanks do.
    for (QChar &c : simplified) {
        // The \s of the split below covers tabs and line breaks but not, for instance, U+0000,
        // which would end up inside a phrase.
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    for (const QString &word : simplified.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        bool searchable = false;
        // Characters of the word's last run of word characters; signs after it ("caf*", "NEAR(")
        // do not end it, so it is still matched as the beginning of a word.
        int lastPartLength = 0;
        int parts = 0;
        // Starts as true so that the first word character opens the first part.
        bool afterSign = true;
        // Goes by code points: a letter outside the basic plane is two QChars, and neither half
        // has the category of a letter.
        for (const char32_t c : word.toUcs4()) {
            if (isWordCharacter(c)) {
                if (afterSign) {
                    // A new part begins, so only the last one is measured: "AND-4" ends with two
                    // parts and a length of 1, and becomes a prefix through its number of parts.
                    lastPartLength = 0;
                    ++parts;
                }
                afterSign = false;
                searchable = true;
                ++lastPartLength;
            } else if (!isMark(c)) {
                afterSign = true;
            }
        }
        // A word of signs alone gives the index no term to look for; the other words decide the
        // search.
        if (!searchable)
            continue;
        // Within an FTS5 string a double quote is written twice, so a"b becomes "a""b".
        QString phrase = QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        // A lone character would match every word it begins; after other parts ("AND-4") the
        // phrase is narrow enough.
        if (lastPartLength >= 2 || parts > 1)
            phrase += QLatin1Char('*');
        phrases.append(phrase);
    }
    // FTS5 reads phrases separated by a blank as joined by AND, so a message must match them all.
    return phrases.join(QLatin1Char(' '));
}

// Copies the text without the mark characters and notes positions in the copy. If [ and ] stood
// for the two marks, "the [cat] sat" would give "the cat sat" and one mark with start 4 and length
// 3.
std::pair<QString, QList<TextMark>> SearchIndex::readMarks(const QString &marked)
{
    QString text;
    text.reserve(marked.size());
    QList<TextMark> marks;
    // -1 means that no mark is open.
    qsizetype open = -1;
    for (const QChar c : marked) {
        if (c.unicode() == kMarkStart) {
            open = text.size();
        } else if (c.unicode() == kMarkEnd) {
            // An end without a start and a mark around nothing are ignored; a start that is never
            // closed yields no mark either.
            if (open >= 0 && text.size() > open)
                marks.append(TextMark{open, text.size() - open});
            open = -1;
        } else {
            text.append(c);
        }
    }
    return {text, marks};
}

} // namespace ryvo
