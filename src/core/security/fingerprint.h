#pragma once

#include <QByteArray>
#include <QString>

namespace ryvo {

// A certificate's fingerprint: the SHA-256 of its DER form, as 64 lowercase hexadecimal digits.
// It is what a peer's identity is pinned by and what the person compares.
QString certificateFingerprint(const QByteArray &der);

// True for 64 lowercase hexadecimal digits.
bool isFingerprint(const QString &text);

// The code two people compare to know that their devices talk to each other and to nobody in
// between: five groups of four digits ("1234 5678 9012 3456 7890"), made from both certificates'
// fingerprints. Both sides compute the same code, whichever is `mine`. An empty text when either
// fingerprint is not one.
QString verificationCode(const QString &mine, const QString &theirs);

// A fingerprint as people read it aloud: groups of four digits separated by blanks, in two
// lines of eight groups.
QString groupedFingerprint(const QString &fingerprint);

} // namespace ryvo
