#pragma once

#include <QLabel>

namespace ryvo {

// What the page tells a screen reader without moving the focus: a new message in the open
// conversation. The announcement becomes the accessible name of this one-pixel, text-less label,
// and a screen reader speaks the change of name (over AT-SPI the name change is the
// "object:property-change:accessible-name" event; Qt 6.4 has no announcement event of its own,
// so an alert event goes out as well for the platforms that speak it). Owned by its page.
class Announcer : public QLabel
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
    QString lastAnnouncement() const { return accessibleName(); }
};

} // namespace ryvo
