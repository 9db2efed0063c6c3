#include "common/console.h"

#include <QDebug>

namespace ryvo {

void console(const QString &line)
{
    // The default category carries no prefix in Qt's message pattern, so the line appears as is;
    // QTest::ignoreMessage(QtInfoMsg, ...) can match it in tests.
    qInfo().noquote() << line;
}

} // namespace ryvo
