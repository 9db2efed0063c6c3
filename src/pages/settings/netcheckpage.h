#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace ryvo {

class AppBar;
class LinkService;
class WideSearch;

// The network check, reached from the settings page: the report of WideSearch::netCheck() in
// plain words, with the site link's state (LinkService::summary) when one is given, read-only and selectable (the firewall commands are meant to be copied), and a
// button that checks again. Made anew at each opening.
class NetCheckPage : public QWidget
{
    Q_OBJECT

public:
    explicit NetCheckPage(WideSearch &search, const LinkService *link = nullptr, QWidget *parent = nullptr);

    QPlainTextEdit *report() const { return m_report; }
    void checkAgain();

signals:
    void backRequested();

private:
    WideSearch &m_search;
    const LinkService *m_link = nullptr;
    AppBar *m_appBar = nullptr;
    QPlainTextEdit *m_report = nullptr;
    QPushButton *m_again = nullptr;
};

} // namespace ryvo
