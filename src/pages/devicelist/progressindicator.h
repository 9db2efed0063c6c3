#pragma once

#include <QTimer>
#include <QWidget>

namespace ryvo {

// An indeterminate circular progress indicator: an arc turning in the middle of the widget.
// Qt Widgets has only the bar-shaped QProgressBar; this small painter fills the gap. It animates
// only while it is visible, so a hidden indicator costs nothing.
class ProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressIndicator(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace ryvo
