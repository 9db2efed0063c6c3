#include "pages/common/appbar.h"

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
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont font = m_titleLabel->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.35);
    font.setWeight(QFont::Medium);
    m_titleLabel->setFont(font);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 0, 8, 0);
    m_layout->setSpacing(4);
    m_layout->addSpacing(8);
    m_layout->addWidget(m_titleLabel, 1);
    m_actionsIndex = m_layout->count();
    setColours(background, foreground);
    elideTitle();
}

void AppBar::setTitle(const QString &title)
{
    m_title = title;
    elideTitle();
}

void AppBar::setColours(const QColor &background, const QColor &foreground)
{
    m_background = background;
    m_foreground = foreground;
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, m_foreground);
    m_titleLabel->setPalette(palette);
    for (const auto &[button, iconName] : std::as_const(m_buttons)) {
        button->setIcon(materialIcon(iconName, m_foreground));
        styleButton(button);
    }
    update();
}

void AppBar::styleButton(QToolButton *button) const
{
    // Hover, press and keyboard focus as tints of the bar's own foreground, so the icon stays
    // readable on the bar whatever the palette's button colours are.
    const auto tint = [this](int alpha) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(m_foreground.red())
            .arg(m_foreground.green())
            .arg(m_foreground.blue())
            .arg(alpha);
    };
    button->setStyleSheet(QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 6px; padding: 4px;"
                                         " background: transparent; }"
                                         "QToolButton:hover { background: %1; }"
                                         "QToolButton:pressed { background: %2; }"
                                         "QToolButton:focus { border-color: %3; }"
                                         "QToolButton::menu-indicator { image: none; width: 0; }")
                              .arg(tint(40), tint(72), tint(200)));
}

void AppBar::setTitleCentered(bool centered)
{
    m_centered = centered;
    m_titleLabel->setAlignment(centered ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
}

QToolButton *AppBar::addButton(const QString &iconName, const QString &toolTip, const QString &accessibleName)
{
    QToolButton *button = iconButton(materialIcon(iconName, m_foreground), style::kToolIconSize, toolTip, this,
                                     accessibleName);
    m_buttons.append({button, iconName});
    styleButton(button);
    return button;
}

QToolButton *AppBar::addBackButton(const QString &toolTip)
{
    QToolButton *button = addButton(QStringLiteral("arrow_back"), toolTip, tr("Back"));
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
    QToolButton *button = addButton(iconName, toolTip, QString());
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
    m_titleLabel->setToolTip(m_titleLabel->text() == m_title ? QString() : Qt::convertFromPlainText(m_title));
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    // A hairline under the bar keeps it apart from a page of the same colour.
    QColor line = m_foreground;
    line.setAlpha(30);
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}

} // namespace ryvo
