/*
 * Shows a network report as selectable text under a title bar. checkAgain() builds the whole text
 * and replaces the old one; the constructor runs it once as its last step and the button at each
 * click. The page does not close itself: it emits backRequested() and leaves that to its owner.
 */
#include "pages/settings/netcheckpage.h"

#include "pages/common/appbar.h"
#include "pages/style/pagestyle.h"
#include "shell/linkservice.h"
#include "shell/widesearch.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ryvo {

NetCheckPage::NetCheckPage(WideSearch &search, const LinkService *link, QWidget *parent)
    : QWidget(parent)
    , m_search(search)
    , m_link(link)
{
    m_appBar = new AppBar(tr("Network check"), style::kSettingsBarBackground, style::kSettingsBarForeground, this);
    m_appBar->setObjectName(QStringLiteral("netCheckBar"));
    m_appBar->setTitleCentered(true);
    m_appBar->addBackButton(tr("Back to the settings (Esc)"));
    connect(m_appBar, &AppBar::backRequested, this, &NetCheckPage::backRequested);

    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("netCheckReport"));
    m_report->setReadOnly(true);
    // Has to follow setReadOnly(), which sets these flags itself and would leave out selection by
    // keyboard.
    m_report->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_report->setAccessibleName(tr("Network check report"));
    m_again = new QPushButton(tr("Check again"), this);
    m_again->setObjectName(QStringLiteral("checkAgainButton"));
    connect(m_again, &QPushButton::clicked, this, &NetCheckPage::checkAgain);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_appBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->addWidget(m_report, 1);
    body->addWidget(m_again, 0, Qt::AlignRight);
    layout->addLayout(body, 1);
    // Focus given to the page goes to the report, so the keys scroll and select in it at once.
    setFocusProxy(m_report);
    checkAgain();
}

// Runs in the GUI thread, so the window is not repainted until netCheck() has returned.
void NetCheckPage::checkAgain()
{
    // QPlainTextEdit never reads its text as markup.
    QString text = m_search.netCheck().text();
    // Without a link service the report ends with the network check. The pointer is not owned and
    // has to stay valid as long as the page can check again.
    if (m_link)
        text += QLatin1Char('\n') + m_link->summary();
    m_report->setPlainText(text);
}

} // namespace ryvo
