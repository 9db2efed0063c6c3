#pragma once

#include <QWidget>

#include <chrono>

namespace ryvo {

class HomeState;

// The desktop window: fixed at 759 x 600 logical pixels. A close request stops the home state's
// services and is answered at once; the program ends kPageCloseDelay later, as the home page is
// closed after that delay.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kSize{759, 600};
    static constexpr std::chrono::milliseconds kPageCloseDelay{200};

    explicit MainWindow(HomeState &home, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    HomeState &m_home;
    bool m_closing = false;
};

} // namespace ryvo
