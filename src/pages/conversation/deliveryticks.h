#pragma once

#include <QWidget>

namespace ryvo {

// The delivery state of one of our own entries, painted as check marks beside its time: one
// grey tick once the message is stored (sent, not known to be delivered), two blue ticks once
// the peer's server acknowledged it. Painted, not typed, so it looks the same whatever fonts
// the system has.
class DeliveryTicks : public QWidget
{
    Q_OBJECT

public:
    explicit DeliveryTicks(bool delivered, QWidget *parent = nullptr);

    void setDelivered(bool delivered);
    bool isDelivered() const { return m_delivered; }
    int tickCount() const { return m_delivered ? 2 : 1; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    bool m_delivered = false;
};

} // namespace ryvo
