#include "pages/conversation/messageentry.h"

#include "common/basename.h"
#include "common/graphemes.h"
#include "offer/downloadaddress.h"
#include "pages/conversation/deliveryticks.h"
#include "pages/downloads/downloadpanel.h"
#include "pages/style/controls.h"
#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"
#include "pages/style/plaintexttooltip.h"
#include "pages/conversation/showtime.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace ryvo {

namespace {

constexpr int kBubblePadding = 8;
// The time label and a file's name are in small type.
constexpr qreal kSmallTextScale = 0.8;

// Paints the rounded, coloured background of a bubble behind its text.
class Bubble : public QWidget
{
public:
    Bubble(const QColor &colour, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(rect(), style::kBubbleRadius, style::kBubbleRadius);
    }

private:
    QColor m_colour;
};

QLabel *timeLabel(const QString &datetime, int width, bool own, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("timeLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(scaledFont(label->font(), kSmallTextScale));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style::kTimeLabelColour);
    label->setPalette(palette);
    const QString shown = getShowTime(datetime);
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideRight, width));
    label->setToolTip(shown);
    label->setFixedWidth(width);
    label->setAlignment((own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return label;
}

// At most two lines of `text` in `width`, broken anywhere, the second cut with an ellipsis.
QString twoLines(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return text;
    }
    first.setLineWidth(width);
    const int firstLength = first.textLength();
    layout.endLayout();
    if (firstLength >= text.size())
        return text;
    return text.left(firstLength) + QLatin1Char('\n')
        + metrics.elidedText(text.mid(firstLength).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight, width);
}

} // namespace

EntryGeometry entryGeometry(bool phone, int listWidth)
{
    if (phone)
        return {std::max(style::kBubbleMinWidth, listWidth - style::kEntryPhoneMargin), style::kDeviceIconPhone};
    return {style::kEntryLabelWidth, style::kDeviceIconDesktop};
}

BubbleText::BubbleText(const QString &text, int minWidth, int maxWidth, QWidget *parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("bubbleText"));
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Drops belong to the list around the bubble.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(kBubblePadding);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, style::kBubbleTextColour);
    setPalette(colours);
    setPlainText(text);

    // As wide as the widest line needs, within the bounds; then wrapped to that width.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
        if (widest >= maxWidth)
            break;
    }
    const int width = std::clamp(widest + 2 * kBubblePadding + 2, minWidth, maxWidth);
    // Measured on a document of its own: the edit's document is laid out lazily for the
    // widget's size at the time, which is not yet the bubble's.
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(kBubblePadding);
    QTextOption wrap = document()->defaultTextOption();
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measure.setDefaultTextOption(wrap);
    measure.setPlainText(text);
    measure.setTextWidth(width);
    setFixedSize(width, int(std::ceil(measure.size().height())));
    connect(this, &QWidget::customContextMenuRequested, this, &BubbleText::showMenu);
}

void BubbleText::showMenu(const QPoint &position)
{
    // Opened without an event loop of its own: the list may draw its entries anew while the menu
    // is open, and the menu then goes with its bubble.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("bubbleMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copyAction = menu->addAction(tr("Copy"), this, &QTextEdit::copy);
    copyAction->setEnabled(textCursor().hasSelection());
    menu->addAction(tr("Select All"), this, &QTextEdit::selectAll);
    // A scroll area's menu position is the viewport's.
    menu->popup(viewport()->mapToGlobal(position));
}

MessageEntry::MessageEntry(const Message &message, const DeviceInfo &peer, const EntryGeometry &geometry,
                           QWidget *parent)
    : MessageEntry(message, peer, geometry, nullptr, parent)
{
}

MessageEntry::MessageEntry(const Message &message, const DeviceInfo &peer, const EntryGeometry &geometry,
                           DownloadActions *downloads, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
{
    const bool own = isOwn();
    const bool text = message.type == QLatin1String(Message::kTextType);
    setObjectName(text ? QStringLiteral("textEntry") : QStringLiteral("fileEntry"));

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const Qt::Alignment side = own ? Qt::AlignRight : Qt::AlignLeft;
    if (own) {
        // The ticks take their room from the time label's box, so the entry keeps its width.
        m_ticks = new DeliveryTicks(message.status == QLatin1String(Message::kDeliveredStatus), this);
        auto *timeRow = new QHBoxLayout;
        timeRow->setContentsMargins(0, 0, 0, 0);
        timeRow->setSpacing(style::kDeliveryTicksGap);
        timeRow->addWidget(timeLabel(message.datetime, geometry.labelWidth - m_ticks->width() - style::kDeliveryTicksGap, own, this));
        timeRow->addWidget(m_ticks, 0, Qt::AlignVCenter);
        column->addLayout(timeRow);
    } else {
        column->addWidget(timeLabel(message.datetime, geometry.labelWidth, own, this), 0, side);
    }
    QWidget *body = text ? textBody(geometry) : fileBody(peer);
    if (!text && !own && downloads)
        body = withDownloadPanel(body, peer, geometry, *downloads);
    column->addWidget(body, 0, side);

    // The peer's device icon on its side; our own entries keep an empty place of the same size.
    auto *icon = new QLabel(this);
    icon->setObjectName(own ? QStringLiteral("iconPlaceholder") : QStringLiteral("deviceIcon"));
    icon->setFixedSize(geometry.deviceIconSize, geometry.deviceIconSize);
    if (!own)
        icon->setPixmap(deviceIcon(peer.type).pixmap(geometry.deviceIconSize, geometry.deviceIconSize));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    if (own) {
        row->addStretch(1);
        row->addLayout(column);
        row->addWidget(icon, 0, Qt::AlignTop);
    } else {
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addLayout(column);
        row->addStretch(1);
    }
}

void MessageEntry::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void MessageEntry::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_highlighted)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    painter.setBrush(dark ? style::kFoundEntryColourOnDark : style::kFoundEntryColour);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), style::kBubbleRadius, style::kBubbleRadius);
}

void MessageEntry::setStatus(const QString &status)
{
    m_message.status = status;
    if (m_ticks)
        m_ticks->setDelivered(status == QLatin1String(Message::kDeliveredStatus));
}

QWidget *MessageEntry::textBody(const EntryGeometry &geometry)
{
    const QString shown = shownText(m_message.content);
    auto *bubble = new Bubble(isOwn() ? style::kOwnBubbleColour : style::kPeerBubbleColour, this);
    bubble->setObjectName(QStringLiteral("bubble"));
    auto *layout = new QVBoxLayout(bubble);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new BubbleText(shown, style::kBubbleMinWidth, geometry.labelWidth, bubble));
    if (shown.size() == m_message.content.size())
        return bubble;

    auto *more = new QHBoxLayout;
    more->setContentsMargins(kBubblePadding, 0, kBubblePadding, kBubblePadding / 2);
    auto *showAll = new QPushButton(tr("Show all (%1 characters)").arg(m_message.content.size()), bubble);
    showAll->setObjectName(QStringLiteral("showAllButton"));
    showAll->setFlat(true);
    connect(showAll, &QPushButton::clicked, this, &MessageEntry::showWholeText);
    auto *copyAll = new QPushButton(tr("Copy all"), bubble);
    copyAll->setObjectName(QStringLiteral("copyAllButton"));
    copyAll->setFlat(true);
    connect(copyAll, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_message.content); });
    more->addWidget(showAll);
    more->addWidget(copyAll);
    more->addStretch(1);
    layout->addLayout(more);
    return bubble;
}

QWidget *MessageEntry::fileBody(const DeviceInfo &peer)
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString name = baseNameOnAnySystem(m_message.content);
    const QSize iconSize(style::kFileIconSize, style::kFileIconSize);
    if (isOwn()) {
        auto *share = new QLabel(box);
        share->setObjectName(QStringLiteral("shareSymbol"));
        share->setPixmap(materialIcon(QStringLiteral("share"), style::kShareSymbolColour).pixmap(iconSize));
        share->setFixedSize(iconSize);
        share->setAccessibleName(tr("Offered file %1").arg(name));
        column->addWidget(share, 0, Qt::AlignHCenter);
    } else {
        const QString label = tr("Download %1").arg(name);
        QToolButton *download = iconButton(materialIcon(QStringLiteral("file_download"), style::kDownloadColour),
                                           style::kFileIconSize, plainTextToolTip(label), box, label);
        download->setObjectName(QStringLiteral("downloadButton"));
        download->setFixedSize(iconSize);
        const QUrl address = downloadAddress(peer.ipAddress, m_message.content);
        connect(download, &QToolButton::clicked, this, [address] {
            // The opener's answer is not looked at: with no application for the address, nothing happens.
            QDesktopServices::openUrl(address);
        });
        column->addWidget(download, 0, Qt::AlignHCenter);
    }
    auto *label = new QLabel(box);
    label->setObjectName(QStringLiteral("fileName"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(scaledFont(label->font(), kSmallTextScale));
    label->setText(twoLines(name, label->font(), style::kFileNameWidth));
    label->setToolTip(plainTextToolTip(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFixedWidth(style::kFileNameWidth);
    column->addWidget(label, 0, Qt::AlignHCenter);
    return box;
}

QWidget *MessageEntry::withDownloadPanel(QWidget *fileColumn, const DeviceInfo &peer, const EntryGeometry &geometry,
                                         DownloadActions &downloads)
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style::kDownloadPanelSpacing);
    fileColumn->setParent(box);
    row->addWidget(fileColumn, 0, Qt::AlignTop);
    const int width = std::min(style::kDownloadPanelMaxWidth,
                               geometry.labelWidth - style::kFileNameWidth - style::kDownloadPanelSpacing);
    m_downloadPanel = new DownloadPanel(downloads, peer.ipAddress, m_message.content, width, this, box);
    row->addWidget(m_downloadPanel, 0, Qt::AlignTop);
    return box;
}

QString MessageEntry::shownText(const QString &content)
{
    if (content.size() <= kShownTextLength)
        return content;
    return content.left(graphemes::boundaryWithin(content, kShownTextLength)) + QChar(0x2026);
}

void MessageEntry::showWholeText()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("wholeTextDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto *text = new QPlainTextEdit(dialog);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setPlainText(m_message.content);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(600, 500);
    dialog->open();
}

} // namespace ryvo
