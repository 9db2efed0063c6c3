#include "pages/common/announcer.h"

#include <QAccessible>

namespace ryvo {

Announcer::Announcer(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
}

void Announcer::announce(const QString &text)
{
    // The same words twice are still two announcements: the name goes through empty.
    if (accessibleName() == text)
        setAccessibleName(QString());
    setAccessibleName(text);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace ryvo
