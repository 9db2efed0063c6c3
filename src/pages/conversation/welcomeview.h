#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace ryvo {

// The conversation pane before a peer is chosen (setupWidget): a selectable title, the help
// text with its web and e-mail addresses as links, and a footer with the program's version.
// Links are opened by the system's URL opener (_onOpen).
class WelcomeView : public QWidget
{
    Q_OBJECT

public:
    // Our own addresses in the help text; reserved example domain until the product has its own.
    static constexpr auto kDownloadSite = "https://ryvo.example.org/download";
    static constexpr auto kSupportAddress = "support@ryvo.example.org";

    explicit WelcomeView(const QString &appName, QWidget *parent = nullptr);

    // The help text exactly as shown, without markup.
    static QString helpText(const QString &appName);

    // "appName version"; until the version is known, "appName ".
    void setVersion(const QString &version);

private:
    void onOpen(const QString &link);

    QString m_appName;
    QLabel *m_footer;
};

} // namespace ryvo
