#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ryvo::test {

// Keeps every message line logged while it lives (the program's console lines among them) and
// still passes each one on to the handler installed before it, so QTest::ignoreMessage works as
// usual. One at a time, on the test's thread.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    // How many captured lines start with `start`.
    qsizetype count(const QString &start) const;
    bool contains(const QString &start) const { return count(start) > 0; }
};

} // namespace ryvo::test
