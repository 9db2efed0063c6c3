#include "pages/settings/settingswidget.h"

#include "common/console.h"
#include "common/graphemes.h"
#include "common/preferences.h"
#include "pages/style/controls.h"
#include "pages/style/formmessage.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/common/appbar.h"
#include "pages/settings/rangeseditor.h"
#include "shell/homestate.h"

#include <QCheckBox>
#include <QPushButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcSettings, "ryvo.pages.settings")

namespace ryvo {

namespace {

// Room kept free on either side of the form on a narrow page.
constexpr int kFormSideMargin = 16;
// The box's text in at most this many lines, however narrow the page.
constexpr int kBoxLines = 4;

} // namespace

CharacterLimitValidator::CharacterLimitValidator(int limit, QObject *parent)
    : QValidator(parent)
    , m_limit(limit)
{
}

qsizetype CharacterLimitValidator::characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QValidator::State CharacterLimitValidator::validate(QString &input, int &position) const
{
    const qsizetype boundary = m_limit > 0 ? graphemes::boundaryAfter(input, m_limit) : input.size();
    if (boundary < input.size()) {
        input.truncate(boundary);
        position = qMin(position, int(boundary));
    }
    return Acceptable;
}

SettingsWidget::SettingsWidget(HomeState &home, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
{
    setObjectName(QStringLiteral("settingsPage"));
    setAutoFillBackground(true);
    build();
    getHostName();
}

void SettingsWidget::build()
{
    console(QStringLiteral("settings build"));

    m_appBar = new AppBar(tr("Settings"), style::kSettingsBarBackground, style::kSettingsBarForeground, this);
    m_appBar->setObjectName(QStringLiteral("settingsBar"));
    // Black on white as the page is designed; on a dark palette black would not be seen, and the
    // bar takes the palette's text on its base.
    style::followPalette(this, [this] {
        if (style::isDark(palette()))
            m_appBar->setColours(palette().color(QPalette::Base), palette().color(QPalette::Text));
        else
            m_appBar->setColours(style::kSettingsBarBackground, style::kSettingsBarForeground);
    });
    m_appBar->setTitleCentered(true);
    m_appBar->addBackButton(tr("Back to the device list (Esc)"));
    connect(m_appBar, &AppBar::backRequested, this, &SettingsWidget::backRequested);

    auto *label = new QLabel(tr("Device name:     "), this);
    label->setTextFormat(Qt::PlainText);
    m_nameLabel = label;

    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(QStringLiteral("deviceNameField"));
    m_nameField->setFixedWidth(style::kDeviceNameFieldWidth);
    m_nameField->setValidator(new CharacterLimitValidator(style::kDeviceNameMaxCharacters, m_nameField));
    m_nameField->setAccessibleName(tr("Device name"));
    m_nameField->setToolTip(tr("The name other devices see; press Enter to save it"));
    m_nameField->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // An outlined field: a thin border that turns the highlight colour while the field has focus.
    m_nameField->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid palette(mid); border-radius: 4px; padding: 7px 10px;"
        " background: palette(base); }"
        "QLineEdit:focus { border: 2px solid palette(highlight); padding: 6px 9px; }"));
    style::useReadablePlaceholder(m_nameField);
    label->setBuddy(m_nameField);
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] { submit(m_nameField->text()); });

    m_notificationsText = tr("Show desktop notifications for new messages");
    m_notificationsBox = new QCheckBox(m_notificationsText, this);
    m_notificationsBox->setObjectName(QStringLiteral("notificationsBox"));
    // Its text may be laid out in several lines; a screen reader reads it as one.
    m_notificationsBox->setAccessibleName(m_notificationsText);
    if (const auto enabled = Preferences::notificationsEnabled(); enabled) {
        m_notificationsBox->setChecked(*enabled);
    } else {
        qCWarning(lcSettings).noquote() << "the notification setting could not be read:" << enabled.error();
        m_notificationsBox->setChecked(true);
    }
    m_notificationsBox->setToolTip(tr("Shown while the window is in the background"));
    connect(m_notificationsBox, &QCheckBox::toggled, this, [this](bool enabled) {
        if (auto saved = Preferences::setNotificationsEnabled(enabled); !saved) {
            qCWarning(lcSettings).noquote() << "the notification setting could not be saved:" << saved.error();
            // The box shows what is stored, never what failed to be.
            const QSignalBlocker blocker(m_notificationsBox);
            m_notificationsBox->setChecked(!enabled);
        }
    });
    m_passOnText = tr("Share addresses with trusted devices");
    m_passOnBox = new QCheckBox(m_passOnText, this);
    m_passOnBox->setAccessibleName(m_passOnText);
    m_passOnBox->setObjectName(QStringLiteral("passOnBox"));
    m_passOnBox->setToolTip(tr("Lets devices on other subnets find each other through the devices both trust"));
    if (const Result<bool> enabled = m_home.wideSearch().passesOnAddresses(); enabled) {
        m_passOnBox->setChecked(*enabled);
    } else {
        qCWarning(lcSettings).noquote() << "the passing-on setting could not be read:" << enabled.error();
        m_passOnBox->setChecked(true);
    }
    connect(m_passOnBox, &QCheckBox::toggled, this, [this](bool enabled) {
        if (const Result<void> saved = m_home.wideSearch().setPassOnAddresses(enabled); !saved) {
            qCWarning(lcSettings).noquote() << "the passing-on setting could not be saved:" << saved.error();
            const QSignalBlocker blocker(m_passOnBox);
            m_passOnBox->setChecked(!enabled);
        }
    });
    m_ranges = new RangesEditor(m_home.wideSearch(), this);
    m_networkCheck = new QPushButton(tr("Network check\u2026"), this);
    m_networkCheck->setObjectName(QStringLiteral("networkCheckButton"));
    m_networkCheck->setToolTip(tr("What this device sees of the network, and why other devices may not appear"));
    connect(m_networkCheck, &QPushButton::clicked, this, &SettingsWidget::networkCheckRequested);
    m_message = formMessageLabel(QStringLiteral("saveMessage"), this);
    // The box lines up under the name's label, the rows centred as one block; the message takes
    // the block's width and wraps within it.
    m_form = new QGridLayout;
    m_form->setVerticalSpacing(16);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(kFormSideMargin, 0, kFormSideMargin, 0);
    row->addStretch();
    row->addLayout(m_form);
    row->addStretch();
    fitForm(width());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addSpacing(32);
    layout->addLayout(row);
    layout->addStretch();
    setFocusProxy(m_nameField);
}

void SettingsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitForm(width());
}

void SettingsWidget::fitForm(int width)
{
    const int room = width - 2 * kFormSideMargin;
    const bool stacked = m_nameLabel->sizeHint().width() + m_form->horizontalSpacing() + m_nameField->width() > room;
    const int boxRow = stacked ? 2 : 1;
    // Placed anew only when the arrangement changes, so that a resize does not lay out twice.
    if (m_form->indexOf(m_notificationsBox) < 0 || m_form->itemAtPosition(boxRow, 0) == nullptr
        || m_form->itemAtPosition(boxRow, 0)->widget() != m_notificationsBox) {
        for (QWidget *widget : {static_cast<QWidget *>(m_nameLabel), static_cast<QWidget *>(m_nameField),
                                static_cast<QWidget *>(m_notificationsBox), static_cast<QWidget *>(m_message),
                                static_cast<QWidget *>(m_passOnBox), static_cast<QWidget *>(m_ranges),
                                static_cast<QWidget *>(m_networkCheck)})
            m_form->removeWidget(widget);
        if (stacked) {
            m_form->addWidget(m_nameLabel, 0, 0, 1, 2);
            m_form->addWidget(m_nameField, 1, 0, 1, 2);
        } else {
            m_form->addWidget(m_nameLabel, 0, 0);
            m_form->addWidget(m_nameField, 0, 1);
        }
        m_form->addWidget(m_notificationsBox, boxRow, 0, 1, 2);
        m_form->addWidget(m_message, boxRow + 1, 0, 1, 2);
        m_form->addWidget(m_passOnBox, boxRow + 2, 0, 1, 2);
        m_form->addWidget(m_ranges, boxRow + 3, 0, 1, 2);
        m_form->addWidget(m_networkCheck, boxRow + 4, 0, 1, 2, Qt::AlignLeft);
    }
    // The box's text broken into lines that fit beside its indicator.
    QStyleOptionButton option;
    option.initFrom(m_notificationsBox);
    const int indicator = m_notificationsBox->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, m_notificationsBox).left();
    const QString lines = elidedLines(m_notificationsText, m_notificationsBox->font(), std::max(1, room - indicator), kBoxLines);
    if (m_notificationsBox->text() != lines)
        m_notificationsBox->setText(lines);
    const QString passOnLines = elidedLines(m_passOnText, m_passOnBox->font(), std::max(1, room - indicator), kBoxLines);
    if (m_passOnBox->text() != passOnLines)
        m_passOnBox->setText(passOnLines);
}

void SettingsWidget::getHostName()
{
    auto stored = m_home.deviceSearch().deviceName();
    if (!stored) {
        qCWarning(lcSettings).noquote() << "the device name could not be read:" << stored.error();
        return;
    }
    if (stored->has_value()) {
        m_storedName = **stored;
        m_nameField->setText(m_storedName);
    }
    // What other devices see now, also while nothing is stored (the computer's own name).
    m_nameField->setPlaceholderText(m_home.deviceSearch().nameInUse());
}

void SettingsWidget::submit(const QString &text)
{
    if (auto saved = m_home.deviceSearch().saveDeviceName(text); !saved) {
        qCWarning(lcSettings).noquote() << "the device name could not be saved:" << saved.error();
        // Other devices go on seeing the stored name: the field shows it again.
        m_nameField->setText(m_storedName);
        showFormMessage(*m_message,
                        tr("The name was not saved: %1. Other devices keep seeing the previous name.").arg(saved.error()),
                        true);
        return;
    }
    m_storedName = text;
    m_nameField->setPlaceholderText(m_home.deviceSearch().nameInUse());
    m_message->hide();
}

} // namespace ryvo
