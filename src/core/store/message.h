#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

class QSqlQuery;
class QSqlRecord;

namespace ryvo {

// Column names and values of one row, in the order the insert statement names them.
using ColumnValues = QList<std::pair<QString, QString>>;

// One chat message as stored and shown. A non-empty ipAddress marks a message received from
// that peer, a non-empty destIP one this device sent to that peer. type "1" is a text, any other
// value a file offer (content and, for a received offer, sourceName hold the file's base name).
// Records are never changed once stored, except the status of a sent one once it is answered or
// given up.
struct Message
{
    static constexpr auto kTextType = "1";
    static constexpr auto kFileOfferType = "2";
    // status of a sent message: stored and on its way (waiting for the peer's answer, or for the
    // peer to be back), answered by the peer's server (stored there), or given up. Received
    // messages keep kSentStatus.
    static constexpr auto kSentStatus = "0";
    static constexpr auto kDeliveredStatus = "1";
    static constexpr auto kNotDeliveredStatus = "2";

    QString sourceName;
    QString ipAddress;
    QString destIP;
    QString type;
    QString content;
    QString status;
    QString datetime;
    // Not a column of the message table: a received message that did not come over the secure
    // channel from the identity pinned for its sender (kept in the side table
    // message_unverified, shown with a "not verified" mark).
    bool unverified = false;
    // Not a column either: the identifier a received message carried over the secure channel
    // (kept in the side table message_received_id with the row); empty otherwise.
    QString receivedId;
    // Not stored: the broker a message came or went through when it did not travel on the LAN
    // ("mqtts://host:port"), for the run that carried it; empty for the LAN.
    QString via;

    // The one way to build each kind of record; datetime is the moment of the call.
    // A message received from `senderAddress`, with the "type" and "content" of its chat object.
    // A file offer's sourceName is the last component of its content by this system's path rules.
    static Message received(const QString &senderAddress, const QString &type, const QString &content);
    // A message this device sends to `peerAddress`: a text (kTextType) or a file offer
    // (kFileOfferType, content the file's base name).
    static Message sent(const QString &peerAddress, const QString &type, const QString &content);

    // The line the device list shows for this message: a text as it is, anything else
    // "File " and the last component of the content (trailing separators ignored).
    QString preview() const;

    // The insert's column map. Its datetime is the moment of this call, not the record's own.
    ColumnValues toMapForInsert() const;

    // A row of the message table; nothing when any of the seven text columns is missing or NULL.
    // The id column is ignored.
    static std::optional<Message> fromRecord(const QSqlRecord &record);

    bool operator==(const Message &other) const = default;
};

// Turns the rows of one result of the message table into records, finding the columns by name
// once for the whole result. A row with any of the seven text columns missing or NULL gives
// nothing; the id column is ignored.
class MessageRowReader
{
public:
    explicit MessageRowReader(const QSqlRecord &columns);
    std::optional<Message> read(const QSqlQuery &row) const;
    std::optional<Message> read(const QSqlRecord &row) const;

private:
    std::array<int, 7> m_columns{};
};

// Local date-time text "y-M-d HH:mm:ss": year and month and day without leading zeros, hours,
// minutes and seconds with two digits, ASCII digits whatever the locale (2024-3-7 13:05:02).
QString dateTimeText(const QDateTime &dt);

// The reverse of dateTimeText, as local time; nothing for a text not in that form or not a valid
// date and time.
std::optional<QDateTime> parseDateTimeText(const QString &text);

} // namespace ryvo
