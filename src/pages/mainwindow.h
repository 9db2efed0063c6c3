#pragma once

#include <QWidget>

#include <chrono>

namespace ryvo {

class HomeState;
class S;

// The desktop window: fixed at 759 x 600 logical pixels. A close request stops the home state's
// services and is answered at once; kPageCloseDelay later the home page is closed (pageClosed),
// which ends the program.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kSize{759, 600};
    static constexpr std::chrono::milliseconds kPageCloseDelay{200};

    MainWindow(HomeState &home, const S &texts, QWidget *parent = nullptr);

signals:
    void pageClosed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    HomeState &m_home;
    bool m_closing = false;
};

} // namespace ryvo
