#pragma once

#include <QWidget>

namespace ryvo {

// The thin vertical line between the device list and the conversation pane, with a soft shadow
// falling on the device list. The line takes its width in the layout; the shadow is a sibling
// laid over the list's right edge that lets every mouse event through.
class PaneDivider : public QWidget
{
    Q_OBJECT

public:
    explicit PaneDivider(QWidget *parent);
    ~PaneDivider() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeShadow();

    QWidget *m_shadow = nullptr;
};

} // namespace ryvo
