#pragma once

#include <QListView>

namespace ryvo {

// The scrolling list of the device list page. Adds what a list of peers needs beyond QListView:
// a row is chosen by a click or by Enter on the current row (arrows move it), and pulling the
// list down past its top with the mouse (or a touch pad's scroll at the top) asks for a refresh.
class DeviceListView : public QListView
{
    Q_OBJECT

public:
    explicit DeviceListView(QWidget *parent = nullptr);

signals:
    void rowChosen(int row);
    void pullRefreshRequested();

protected:
    // The mouse and the keyboard never select: they choose a row through their own events. A
    // selection is an assistive technology acting on a row (its "toggle" action), and chooses it.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool atTop() const;
    void setPull(int distance);

    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_pullFired = false;
    int m_pull = 0; // how far the list is pulled down now, in pixels
    int m_wheelPull = 0;
};

} // namespace ryvo
