#pragma once

#include <QLabel>
#include <QString>

namespace ryvo {

// The peer's device icon, painted in the text colour of the palette it is shown with.
class DeviceIconLabel : public QLabel
{
public:
    // `type`: the peer's device type, as its datagrams give it.
    DeviceIconLabel(const QString &type, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_type;
};

} // namespace ryvo
