/*
 * Draws and lays out a page's top bar: a title that shrinks to the room left for it, with buttons
 * on either side in the bar's foreground colour. The constructor lays out the title alone; a back
 * button is then inserted at the front and actions are appended at the end. The full title stays
 * in m_title, and elideTitle works out the label's text from it on each resize. For a centred
 * title, setTitleCentered has to come before addBackButton, which reads the flag.
 */
#include "pages/window/appbar.h"

#include "pages/style/controls.h"
#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QToolButton>

namespace ryvo {

AppBar::AppBar(const QString &title, const QColor &background, const QColor &foreground, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_background(background)
    , m_foreground(foreground)
{
    setFixedHeight(style::kAppBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("appBarTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    // The label's width comes from the layout alone: with its size hint ignored, a long title
    // cannot widen the page.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont font = m_titleLabel->font();
    // A font set in pixels reports a point size of -1, which cannot be scaled, so it keeps its
    // size.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.35);
    font.setWeight(QFont::Medium);
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, m_foreground);
    m_titleLabel->setPalette(palette);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 0, 8, 0);
    m_layout->setSpacing(4);
    m_layout->addSpacing(8);
    m_layout->addWidget(m_titleLabel, 1);
    m_actionsIndex = m_layout->count();
    elideTitle();
}

void AppBar::setTitleCentered(bool centered)
{
    m_centered = centered;
    m_titleLabel->setAlignment(centered ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
}

QToolButton *AppBar::addBackButton(const QString &toolTip)
{
    QToolButton *button = iconButton(materialIcon(QStringLiteral("arrow_back"), m_foreground), style::kToolIconSize,
                                     toolTip, this, tr("Back"));
    button->setObjectName(QStringLiteral("backButton"));
    button->setShortcut(QKeySequence(Qt::Key_Escape));
    m_layout->insertWidget(0, button);
    ++m_actionsIndex;
    // A centred title stays centred on the page, not in the space the button leaves.
    if (m_centered)
        m_layout->addSpacing(button->sizeHint().width());
    connect(button, &QToolButton::clicked, this, &AppBar::backRequested);
    return button;
}

QToolButton *AppBar::addAction(const QString &iconName, const QString &toolTip)
{
    QToolButton *button = iconButton(materialIcon(iconName, m_foreground), style::kToolIconSize, toolTip, this);
    m_layout->addWidget(button);
    return button;
}

void AppBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elideTitle();
}

void AppBar::elideTitle()
{
    const int width = qMax(0, m_titleLabel->width());
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, width));
    // Only a cut title gets a tool tip. Qt would read markup in a tool tip as rich text, so the
    // title is escaped first and shows literally.
    m_titleLabel->setToolTip(m_titleLabel->text() == m_title ? QString() : Qt::convertFromPlainText(m_title));
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    // A hairline under a light bar keeps it apart from a light page.
    if (m_background.lightness() > 200) {
        QColor line = m_foreground;
        line.setAlpha(30);
        painter.fillRect(QRect(0, height() - 1, width(), 1), line);
    }
}

} // namespace ryvo
