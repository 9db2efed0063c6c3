#pragma once

#include "store/message.h"

#include <QString>

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <optional>

// Reading and binding the message table through SQLite's own interface, for the statements of the
// store that run there (nativestatements, historyreads, searchindex). Internal to the store.
namespace ryvo::sqliterows {

// Bound without a copy: the text must outlive the step.
inline void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_STATIC);
}

// The column as UTF-8 text; NULL reads as the empty text.
inline QString columnText(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// Where a statement's result holds the id and the seven text columns of a message row.
struct MessageColumns
{
    static constexpr const char *kNames[] = {"sourceName", "ipAddress", "destIP", "type",
                                             "content",    "status",    "datetime"};
    int id = -1;
    std::array<int, 7> fields{-1, -1, -1, -1, -1, -1, -1}; // in the order of kNames

    static MessageColumns of(sqlite3_stmt *statement)
    {
        MessageColumns columns;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const char *name = sqlite3_column_name(statement, c);
            if (std::strcmp(name, "id") == 0)
                columns.id = c;
            for (std::size_t field = 0; field < columns.fields.size(); ++field) {
                if (std::strcmp(name, kNames[field]) == 0)
                    columns.fields[field] = c;
            }
        }
        return columns;
    }

    // False when a column is missing from the result or NULL in the current row.
    bool readable(sqlite3_stmt *statement) const
    {
        for (const int column : fields) {
            if (column < 0 || sqlite3_column_type(statement, column) == SQLITE_NULL)
                return false;
        }
        return true;
    }

    // The current row as a record (NULL columns as empty texts).
    Message message(sqlite3_stmt *statement) const
    {
        const auto text = [&](int field) { return fields[field] < 0 ? QString() : columnText(statement, fields[field]); };
        return Message{text(0), text(1), text(2), text(3), text(4), text(5), text(6)};
    }

    qint64 rowId(sqlite3_stmt *statement) const { return id < 0 ? 0 : sqlite3_column_int64(statement, id); }
};

} // namespace ryvo::sqliterows
