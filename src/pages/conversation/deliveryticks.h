#pragma once

#include <QString>
#include <QWidget>

namespace ryvo {

// The delivery state of one of our own entries, painted beside its time: one grey tick once the
// message is stored (sent, waiting for the peer's answer), two blue ticks once the peer's server
// acknowledged it, a red mark once it was given up without an answer. Painted, not typed, so it
// looks the same whatever fonts the system has. The red mark is a button: a click, or Enter or
// Space while it has the focus, asks for the message to be sent again.
class DeliveryTicks : public QWidget
{
    Q_OBJECT

public:
    enum class State { Sent, Delivered, NotDelivered };

    explicit DeliveryTicks(State state, QWidget *parent = nullptr);

    // The state a stored `status` shows.
    static State stateOf(const QString &status);
    void setState(State state);
    State state() const { return m_state; }
    // Ticks drawn: one once sent, two once delivered, none for the not-delivered mark.
    int tickCount() const;

    QSize sizeHint() const override;

signals:
    void sendAgainRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void describe();

    State m_state = State::Sent;
};

} // namespace ryvo
