#include "pages/conversation/welcomeview.h"

#include "pages/style/controls.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/conversation/linkdetection.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace ryvo {

namespace {

// The help text: rich, wrapped text whose height the layouts ask for many times over, at a few
// widths, while the window is first laid out. QLabel lays the whole document out anew for every
// question (and once more to put its own width back); the answers are kept here until the text,
// its font or its style change.
class HelpLabel : public QLabel
{
public:
    using QLabel::QLabel;

    void setHelpText(const QString &html)
    {
        m_heights.clear();
        setText(html);
    }

    int heightForWidth(int width) const override
    {
        const auto known = m_heights.constFind(width);
        if (known != m_heights.cend())
            return *known;
        const int height = QLabel::heightForWidth(width);
        m_heights.insert(width, height);
        return height;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        m_heights.clear();
        QLabel::changeEvent(event);
    }

private:
    mutable QHash<int, int> m_heights;
};

} // namespace

WelcomeView::WelcomeView(const QString &appName, QWidget *parent)
    : QWidget(parent)
    , m_appName(appName)
{
    setObjectName(QStringLiteral("welcomeView"));

    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setText(tr("Welcome to %1").arg(appName));
    title->setAlignment(Qt::AlignCenter);
    // At most the fixed box; narrower screens (phones) get what they have.
    title->setFixedHeight(style::kWelcomeTitleSize.height());
    title->setMaximumWidth(style::kWelcomeTitleSize.width());
    title->setMinimumWidth(0);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont titleFont = scaledFont(title->font(), 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *help = new HelpLabel(this);
    help->setObjectName(QStringLiteral("welcomeText"));
    help->setTextFormat(Qt::RichText);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setWordWrap(true);
    help->setMaximumWidth(style::kWelcomeTextWidth);
    help->setTextInteractionFlags(Qt::TextBrowserInteraction);
    help->setOpenExternalLinks(false);
    help->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    connect(help, &QLabel::linkActivated, this, &WelcomeView::onOpen);
    // Links in the blue of the palette's kind, readable on it: rich text takes its link colour
    // when it is read, so the text is set anew when the palette changes.
    style::followPalette(help, [help, text = helpText(appName)] {
        help->setHelpText(linksToHtml(detectLinks(text), style::pick(help->palette(), style::kLinkColour)));
    });

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("welcomeFooter"));
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setAlignment(Qt::AlignCenter);
    setVersion(QString());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(help, 1, Qt::AlignHCenter);
    layout->addWidget(m_footer, 0, Qt::AlignBottom);
}

QString WelcomeView::helpText(const QString &appName)
{
    return tr("%1 allows Mac, Windows, Linux, Android/iPhone to communicate with each other, send messages or files. "
              "To use this application:\n\n"
              "1, Please download applications from %2.\n"
              "2, Install them on computer or phone.\n"
              "3, Run the app and it will discover all supported devices.\n"
              "4, Tap a device to connect and you can send text or files to that device.\n"
              "5, App supports drag and drop of files and folders to send them to other devices.\n\n"
              "Notes:\n"
              "1), Discovering devices works on IGMP multicast, please make sure your firewall allow this application.\n"
              "2), Drag and drop takes several files at once; a folder is sent whole to a device whose identity is pinned.\n\n"
              "Any question please contact us: %3.")
        .arg(appName, QLatin1String(kDownloadSite), QLatin1String(kSupportAddress));
}

void WelcomeView::setVersion(const QString &version)
{
    m_footer->setText(m_appName + QLatin1Char(' ') + version);
}

void WelcomeView::onOpen(const QString &link)
{
    // What the opener answers is not looked at: with no application for the link, nothing happens.
    QDesktopServices::openUrl(QUrl(link));
}

} // namespace ryvo
