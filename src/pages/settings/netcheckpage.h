#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace ryvo {

class AppBar;
class WideSearch;

// The network check, reached from the settings page: the report of WideSearch::netCheck() in
// plain words, read-only and selectable (the firewall commands are meant to be copied), and a
// button that checks again. Made anew at each opening.
class NetCheckPage : public QWidget
{
    Q_OBJECT

public:
    explicit NetCheckPage(WideSearch &search, QWidget *parent = nullptr);

    QPlainTextEdit *report() const { return m_report; }
    void checkAgain();

signals:
    void backRequested();

private:
    WideSearch &m_search;
    AppBar *m_appBar = nullptr;
    QPlainTextEdit *m_report = nullptr;
    QPushButton *m_again = nullptr;
};

} // namespace ryvo
