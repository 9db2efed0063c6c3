#include "security/fingerprint.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>

namespace ryvo {

namespace {

constexpr int kCodeGroups = 5;
// Each group is taken from this many bytes of the hash: 2^40 values reduced to 10^4 leave no
// group noticeably likelier than another.
constexpr int kBytesPerGroup = 5;

} // namespace

QString certificateFingerprint(const QByteArray &der)
{
    return QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex());
}

bool isFingerprint(const QString &text)
{
    return text.size() == 64
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

QString verificationCode(const QString &mine, const QString &theirs)
{
    if (!isFingerprint(mine) || !isFingerprint(theirs))
        return QString();
    // Sorted, so the order in which the two sides name them does not matter.
    const QString &first = std::min(mine, theirs);
    const QString &second = std::max(mine, theirs);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("ryvo verification code\n");
    hash.addData(first.toLatin1());
    hash.addData(second.toLatin1());
    const QByteArray digest = hash.result();

    QStringList groups;
    for (int group = 0; group < kCodeGroups; ++group) {
        quint64 value = 0;
        for (int i = 0; i < kBytesPerGroup; ++i)
            value = (value << 8) | quint8(digest.at(group * kBytesPerGroup + i));
        groups.append(QStringLiteral("%1").arg(value % 10000, 4, 10, QLatin1Char('0')));
    }
    return groups.join(QLatin1Char(' '));
}

QString groupedFingerprint(const QString &fingerprint)
{
    QString grouped;
    for (qsizetype i = 0; i < fingerprint.size(); i += 4) {
        if (i > 0)
            grouped += i % 32 == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
        grouped += fingerprint.mid(i, 4);
    }
    return grouped;
}

} // namespace ryvo
