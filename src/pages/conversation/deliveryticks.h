#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

class QPainter;

namespace ryvo {

// The delivery state of one of our own entries, painted beside its time: a grey clock while the
// message waits for its peer to be back (its tooltip says since when), one grey tick once the
// message is stored (sent, waiting for the peer's answer), two blue ticks once the peer's server
// acknowledged it, two ticks in the accent colour (the palette's highlight) once the peer's window
// showed it to its person, a red mark once it was given up. Painted, not typed, so it
// looks the same whatever fonts the system has. The red mark is a button: a click, or Enter or
// Space while it has the focus, asks for the message to be sent again.
class DeliveryTicks : public QWidget
{
    Q_OBJECT

public:
    enum class State { Sent, Delivered, NotDelivered, Waiting, Seen };

    explicit DeliveryTicks(State state, QWidget *parent = nullptr);

    // The state a stored `status` shows.
    static State stateOf(const QString &status);
    void setState(State state);
    // The message waits for its peer since `since` (the clock); an invalid time: it does not
    // wait, and a clock shown turns back into the sent tick.
    void setWaitingSince(const QDateTime &since);
    State state() const { return m_state; }
    // Ticks drawn: one once sent, two once delivered or seen, none for the not-delivered mark.
    int tickCount() const;

    QSize sizeHint() const override;

    // `state` drawn in `box` (kDeliveryTicksSize), as the widget draws itself; `focused` frames the
    // red mark.
    static void paint(QPainter &painter, const QRect &box, State state, const QPalette &palette, bool focused = false);
    // What the state says to a screen reader and in the tooltip.
    static QString describe(State state, const QDateTime &since = {});

signals:
    void sendAgainRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void describe();

    State m_state = State::Sent;
    QDateTime m_since;
};

} // namespace ryvo
