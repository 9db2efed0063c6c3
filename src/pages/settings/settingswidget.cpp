/*
 * Builds the settings page and saves each setting as it is changed; there is no separate step to
 * apply them. build() makes the sections, then getHostName() fills the name field. Each box is set
 * from its stored value before its toggled signal is connected, so loading writes nothing back,
 * and a failed save puts the box back. fitForm() adapts the name row, the boxes' line breaks and
 * the folder's path to the page's width, at the end of building the sections and at each resize.
 */
#include "pages/settings/settingswidget.h"

#include "common/autostart.h"
#include "common/console.h"
#include "download/downloader.h"
#include "common/graphemes.h"
#include "common/preferences.h"
#include "pages/style/controls.h"
#include "pages/style/formmessage.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/common/appbar.h"
#include "pages/settings/linkeditor.h"
#include "pages/settings/rangeseditor.h"
#include "shell/homestate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSystemTrayIcon>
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
// What a section's frame and margins take of the page's width.
constexpr int kSectionInset = 40;
// The most the download folder takes of its row, a longer path cut in its middle; the room
// between it and its button.
constexpr int kFolderWidth = 320;
constexpr int kFolderSpacing = 8;

} // namespace

CharacterLimitValidator::CharacterLimitValidator(int limit, QObject *parent)
    : QValidator(parent)
    , m_limit(limit)
{
}

// Counts characters as a reader sees them, not QChars. "e" with a combining accent followed by "a"
// is three QChars, but the finder stops at 2 and 3 and then returns -1, so the count is 2. An
// empty text gives 0.
qsizetype CharacterLimitValidator::characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Cuts a text that is too long rather than refusing it, so a long paste keeps its beginning. With
// a limit of 3, "abcde" becomes "abc" and a cursor at 5 moves to 3. The cut falls between visible
// characters, never inside one. A limit of 0 or less means no limit. The result is always
// Acceptable, which QLineEdit requires before it emits returnPressed.
QValidator::State CharacterLimitValidator::validate(QString &input, int &position) const
{
    const qsizetype boundary = m_limit > 0 ? graphemes::boundaryAfter(input, m_limit) : input.size();
    if (boundary < input.size()) {
        input.truncate(boundary);
        position = qMin(position, int(boundary));
    }
    return Acceptable;
}

// `downloader` may be null; the page then stores the download folder without passing it on. `home`
// is held by reference, as are the services the two embedded editors take from it, so it has to
// outlive the page.
SettingsWidget::SettingsWidget(HomeState &home, Downloader *downloader, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
    , m_downloader(downloader)
    , m_autostartProgram(QCoreApplication::applicationFilePath())
{
    setObjectName(QStringLiteral("settingsPage"));
    // A child widget otherwise lets what lies behind it show through.
    setAutoFillBackground(true);
    // build() has to run first, since getHostName() writes to the field it creates.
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
    // The fixed width also applies before the first layout, so fitForm() can rely on the field's
    // width() during construction.
    m_nameField->setFixedWidth(style::kDeviceNameFieldWidth);
    // The field is the validator's parent and deletes it.
    m_nameField->setValidator(new CharacterLimitValidator(style::kDeviceNameMaxCharacters, m_nameField));
    m_nameField->setAccessibleName(tr("Device name"));
    m_nameField->setToolTip(tr("The name other devices see; press Enter to save it"));
    // Keeps an on-screen keyboard from changing a name while it is typed.
    m_nameField->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // An outlined field: a thin border that turns the highlight colour while the field has focus.
    m_nameField->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid palette(mid); border-radius: 4px; padding: 7px 10px;"
        " background: palette(base); }"
        "QLineEdit:focus { border: 2px solid palette(highlight); padding: 6px 9px; }"));
    style::useReadablePlaceholder(m_nameField);
    label->setBuddy(m_nameField);
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] { submit(m_nameField->text()); });

    // One label serves the whole page: submit() writes to it directly, the failed saves of the
    // boxes and the folder through showSaveFailure().
    m_message = formMessageLabel(QStringLiteral("saveMessage"), this);
    // The name in its section, the other sections below it in one column centred on the page;
    // the message takes the column's width and wraps within it.
    m_form = new QGridLayout;
    m_form->setVerticalSpacing(8);
    auto *device = new QGroupBox(tr("This device"), this);
    // The section takes over m_form, which is still empty: the name's label and field are placed
    // in it by the first fitForm().
    device->setLayout(m_form);
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    column->addWidget(device);
    column->addWidget(buildNotifications());
    column->addWidget(buildFiles());
    column->addWidget(buildRunning());
    column->addWidget(buildNetwork());
    column->addWidget(m_message);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(kFormSideMargin, 0, kFormSideMargin, 0);
    row->addStretch();
    row->addLayout(column);
    row->addStretch();
    // Has to come after the section builders, because it uses the boxes, the folder label and the
    // folder button they create.
    fitForm(width());

    // The sections scroll under the bar where the page is not tall enough for them all.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("settingsBody"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 16, 0, 16);
    bodyLayout->addLayout(row);
    bodyLayout->addStretch();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the scroll area, so the stretches on both sides keep the
    // column centred.
    scroll->setWidgetResizable(true);
    // fitForm() makes the sections fit the width, so only vertical scrolling is offered.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(scroll, 1);
    // Focus given to the page goes to the name field.
    setFocusProxy(m_nameField);
}

void SettingsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitForm(width());
}

// Fits the contents to a page `width` wide. The room inside a section is what the side margins and
// the section's own frame leave: a page of 360 gives 360 - 2 * 16 - 40 = 288. If label, spacing
// and field together need more than that, the field goes below its label.
void SettingsWidget::fitForm(int width)
{
    const int room = width - 2 * kFormSideMargin - kSectionInset;
    const bool stacked = m_nameLabel->sizeHint().width() + m_form->horizontalSpacing() + m_nameField->width() > room;
    // Placed anew only when the arrangement changes, so that a resize does not lay out twice.
    const bool placedStacked = m_form->itemAtPosition(1, 0) && m_form->itemAtPosition(1, 0)->widget() == m_nameField;
    const bool placed = m_form->indexOf(m_nameField) >= 0;
    // `placed` covers the first call, when neither widget is in the grid. placedStacked is false
    // then too, so on a wide page comparing the arrangements alone would never add them.
    if (!placed || placedStacked != stacked) {
        m_form->removeWidget(m_nameLabel);
        m_form->removeWidget(m_nameField);
        if (stacked) {
            // Stacked, both span the two columns, so the label's width does not push the field
            // aside.
            m_form->addWidget(m_nameLabel, 0, 0, 1, 2);
            m_form->addWidget(m_nameField, 1, 0, 1, 2);
        } else {
            m_form->addWidget(m_nameLabel, 0, 0);
            m_form->addWidget(m_nameField, 0, 1);
        }
    }
    // Each box's text broken into lines that fit beside its indicator.
    for (const auto &[box, text] : std::as_const(m_wrappedBoxes)) {
        // The style is asked where the box's contents begin, as the room taken by the indicator
        // differs between styles. With 288 of room and contents starting at 20, a line may be 268
        // wide.
        QStyleOptionButton option;
        option.initFrom(box);
        const int indicator = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left();
        // Starts from the full text kept in m_wrappedBoxes, not from the box's present text, which
        // may be broken or cut already; a page that grows again gets its longer lines back.
        const QString lines = elidedLines(text, box->font(), std::max(1, room - indicator), kBoxLines);
        // Setting the text asks for a new layout, so it is done only when the lines differ.
        if (box->text() != lines)
            box->setText(lines);
    }
    // The folder beside its button, cut in its middle where the path is longer than the room.
    m_folderWidth = std::clamp(room - m_chooseFolder->sizeHint().width() - kFolderSpacing, 1, kFolderWidth);
    // The tool tip holds the full path, while the label's text may be cut already. The width set
    // above follows the room: 288 with a button 90 wide leaves 288 - 90 - 8 = 190, and a wide page
    // stops at 320.
    showFolder(m_downloadFolder->toolTip());
}

// Creates a box whose text fitForm() breaks into lines. The full text is kept with the box in
// m_wrappedBoxes, so a box made without this helper keeps its single line however narrow the page
// is.
QCheckBox *SettingsWidget::wrappedBox(const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    // Its text may be laid out in several lines; a screen reader reads it as one.
    box->setAccessibleName(text);
    m_wrappedBoxes.append({box, text});
    return box;
}

// Builds the boxes for notifications and seen notices. A setting that cannot be read is logged and
// its box shows a fallback; that fallback is not written to the store.
QWidget *SettingsWidget::buildNotifications()
{
    auto *section = new QGroupBox(tr("Notifications"), this);
    m_notificationsText = tr("Show desktop notifications for new messages");
    m_notificationsBox = wrappedBox(m_notificationsText, section);
    m_notificationsBox->setObjectName(QStringLiteral("notificationsBox"));
    if (const auto enabled = Preferences::notificationsEnabled(); enabled) {
        m_notificationsBox->setChecked(*enabled);
    } else {
        qCWarning(lcSettings).noquote() << "the notification setting could not be read:" << enabled.error();
        m_notificationsBox->setChecked(true);
    }
    m_notificationsBox->setToolTip(tr("Shown while the window is in the background"));
    m_notificationTextBox = wrappedBox(tr("Show the message's text in them"), section);
    m_notificationTextBox->setObjectName(QStringLiteral("notificationTextBox"));
    m_notificationTextBox->setToolTip(tr("Off, a notification names the sender only"));
    if (const auto shown = Preferences::notificationTextShown(); shown) {
        m_notificationTextBox->setChecked(*shown);
    } else {
        qCWarning(lcSettings).noquote() << "the notification text setting could not be read:" << shown.error();
        // Falls back to unchecked, whereas the other boxes read from a stored setting fall back to
        // checked.
        m_notificationTextBox->setChecked(false);
    }
    // The second box only has a meaning while notifications are on. Disabling it leaves its tick
    // and its stored value as they are.
    m_notificationTextBox->setEnabled(m_notificationsBox->isChecked());
    connect(m_notificationsBox, &QCheckBox::toggled, this, [this](bool enabled) {
        if (auto saved = Preferences::setNotificationsEnabled(enabled); !saved) {
            qCWarning(lcSettings).noquote() << "the notification setting could not be saved:" << saved.error();
            // The box shows what is stored, never what failed to be.
            const QSignalBlocker blocker(m_notificationsBox);
            // With signals on, this would emit toggled again and run the handler a second time,
            // saving once more.
            m_notificationsBox->setChecked(!enabled);
        }
        // Reads the box and not `enabled`: after a failed save the box has gone back, and the two
        // differ.
        m_notificationTextBox->setEnabled(m_notificationsBox->isChecked());
    });
    connect(m_notificationTextBox, &QCheckBox::toggled, this, [this](bool shown) {
        if (auto saved = Preferences::setNotificationTextShown(shown); !saved) {
            const QSignalBlocker blocker(m_notificationTextBox);
            // toggled has already changed the box when this runs, so the opposite of `shown` is
            // the value it had before.
            m_notificationTextBox->setChecked(!shown);
            showSaveFailure(tr("The notification setting was not saved: %1").arg(saved.error()));
        }
    });
    m_seenNoticesBox = wrappedBox(tr("Tell the sender when I have seen their messages"), section);
    m_seenNoticesBox->setObjectName(QStringLiteral("seenNoticesBox"));
    if (const auto sent = Preferences::seenNoticesSent(); sent) {
        m_seenNoticesBox->setChecked(*sent);
    } else {
        qCWarning(lcSettings).noquote() << "the seen notice setting could not be read:" << sent.error();
        m_seenNoticesBox->setChecked(true);
    }
    connect(m_seenNoticesBox, &QCheckBox::toggled, this, [this](bool sent) {
        if (auto saved = Preferences::setSeenNoticesSent(sent); !saved) {
            const QSignalBlocker blocker(m_seenNoticesBox);
            m_seenNoticesBox->setChecked(!sent);
            showSaveFailure(saved.error());
        }
    });
    auto *layout = new QVBoxLayout(section);
    layout->addWidget(m_notificationsBox);
    layout->addWidget(m_notificationTextBox);
    layout->addWidget(m_seenNoticesBox);
    return section;
}

// Builds the network section. The passing-on setting is read and saved through WideSearch, not
// through Preferences, and the two embedded editors handle their own input and errors, so this
// class only places them.
QWidget *SettingsWidget::buildNetwork()
{
    auto *section = new QGroupBox(tr("Network"), this);
    m_passOnBox = wrappedBox(tr("Share addresses with trusted devices"), section);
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
    m_ranges = new RangesEditor(m_home.wideSearch(), section);
    m_networkCheck = new QPushButton(tr("Network check\u2026"), section);
    m_networkCheck->setObjectName(QStringLiteral("networkCheckButton"));
    m_networkCheck->setToolTip(tr("What this device sees of the network, and why other devices may not appear"));
    // Passed on as the page's own signal; opening the check is left to whoever listens.
    connect(m_networkCheck, &QPushButton::clicked, this, &SettingsWidget::networkCheckRequested);
    m_linkEditor = new LinkEditor(m_home.link(), section);
    auto *layout = new QVBoxLayout(section);
    layout->addWidget(m_passOnBox);
    layout->addWidget(m_ranges);
    layout->addWidget(m_linkEditor);
    layout->addWidget(m_networkCheck, 0, Qt::AlignLeading);
    return section;
}

QWidget *SettingsWidget::buildFiles()
{
    auto *section = new QGroupBox(tr("Files"), this);
    auto *label = new QLabel(tr("Save downloads in:"), section);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    m_downloadFolder = new QLabel(section);
    m_downloadFolder->setObjectName(QStringLiteral("downloadFolderLabel"));
    m_downloadFolder->setTextFormat(Qt::PlainText);
    m_downloadFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Starts from the folder the downloader uses, or the default one without a downloader. A
    // stored choice replaces it only if it could be read, is present and is not empty.
    QString folder = m_downloader ? m_downloader->folder() : Downloader::defaultFolder();
    if (const auto chosen = Preferences::downloadFolder(); chosen && chosen->has_value() && !(*chosen)->isEmpty())
        folder = **chosen;
    // Only the tool tip is set here. The visible text follows from the fitForm() in build(), when
    // the width it may take is known.
    m_downloadFolder->setToolTip(QDir::toNativeSeparators(folder));
    m_chooseFolder = new QPushButton(tr("Choose…"), section);
    m_chooseFolder->setObjectName(QStringLiteral("downloadFolderButton"));
    m_chooseFolder->setToolTip(tr("Choose the folder downloads are saved in"));
    label->setBuddy(m_chooseFolder);
    connect(m_chooseFolder, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, m_chooseFolder->toolTip(), m_downloadFolder->toolTip());
        // The dialog returns an empty string when it is cancelled, and the folder then stays as it
        // is.
        if (!chosen.isEmpty())
            chooseDownloadFolder(chosen);
    });
    auto *layout = new QGridLayout(section);
    layout->setHorizontalSpacing(kFolderSpacing);
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(m_downloadFolder, 1, 0);
    layout->addWidget(m_chooseFolder, 1, 1);
    // Spare width goes to the path's column, so the button keeps its size.
    layout->setColumnStretch(0, 1);
    return section;
}

// Stores the folder first and switches the downloader only once that has worked, so the running
// program and the stored setting do not part. After a failure the label still shows the previous
// folder.
void SettingsWidget::chooseDownloadFolder(const QString &folder)
{
    if (auto saved = Preferences::setDownloadFolder(folder); !saved)
        return showSaveFailure(tr("The download folder was not saved: %1").arg(saved.error()));
    if (m_downloader)
        m_downloader->setFolder(folder);
    showFolder(folder);
}

// Keeps the full path in the tool tip, where fitForm() and the folder dialog read it back, and
// shows a version cut to m_folderWidth. Any caller has to pass the whole path, never the label's
// text.
void SettingsWidget::showFolder(const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    m_downloadFolder->setToolTip(shown);
    m_downloadFolder->setText(m_downloadFolder->fontMetrics().elidedText(shown, Qt::ElideMiddle, m_folderWidth));
    // The text is measured after the cut, because a short path needs less than it may have: one 60
    // wide with 190 allowed reserves 60.
    m_downloadFolder->setMinimumWidth(std::min(m_folderWidth, m_downloadFolder->fontMetrics().horizontalAdvance(m_downloadFolder->text())));
}

QWidget *SettingsWidget::buildRunning()
{
    auto *section = new QGroupBox(tr("Running"), this);
    m_keepInTrayBox = wrappedBox(tr("Keep running in the tray when the window is closed"), section);
    m_keepInTrayBox->setObjectName(QStringLiteral("keepInTrayBox"));
    if (const auto keep = Preferences::keepInTray(); keep) {
        m_keepInTrayBox->setChecked(*keep);
    } else {
        qCWarning(lcSettings).noquote() << "the tray setting could not be read:" << keep.error();
        m_keepInTrayBox->setChecked(true);
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // The box still shows the stored choice, but it cannot be changed where there is no tray.
        m_keepInTrayBox->setEnabled(false);
        m_keepInTrayBox->setToolTip(tr("This desktop has no tray: closing the window quits"));
    } else {
        m_keepInTrayBox->setToolTip(tr("Messages are still received; quit from the tray icon's menu or with Ctrl+Q"));
    }
    connect(m_keepInTrayBox, &QCheckBox::toggled, this, [this](bool keep) {
        if (auto saved = Preferences::setKeepInTray(keep); !saved) {
            const QSignalBlocker blocker(m_keepInTrayBox);
            m_keepInTrayBox->setChecked(!keep);
            showSaveFailure(tr("The tray setting was not saved: %1").arg(saved.error()));
        }
    });
    m_autostartBox = wrappedBox(tr("Start at login, in the tray"), section);
    m_autostartBox->setObjectName(QStringLiteral("autostartBox"));
    // Asks Autostart for the state, as this choice has no stored preference on this page that
    // could disagree with it.
    m_autostartBox->setChecked(Autostart::isEnabled());
    m_autostartBox->setToolTip(tr("Writes or removes %1").arg(QDir::toNativeSeparators(Autostart::entryPath())));
    connect(m_autostartBox, &QCheckBox::toggled, this, [this](bool enabled) {
        if (auto saved = Autostart::setEnabled(enabled, m_autostartProgram); !saved) {
            const QSignalBlocker blocker(m_autostartBox);
            // Asks again instead of negating `enabled` as the other boxes do, so the box shows
            // what is in force after the failed change.
            m_autostartBox->setChecked(Autostart::isEnabled());
            showSaveFailure(tr("Starting at login was not changed: %1").arg(saved.error()));
        }
    });
    auto *layout = new QVBoxLayout(section);
    layout->addWidget(m_keepInTrayBox);
    layout->addWidget(m_autostartBox);
    return section;
}

// Logs a failed save and shows it on the page. The message label has to exist before a section's
// handlers can run, which is why build() creates it ahead of the sections.
void SettingsWidget::showSaveFailure(const QString &message)
{
    qCWarning(lcSettings).noquote() << message;
    showFormMessage(*m_message, message, true);
}

// Fills the name field, with three outcomes. If the name cannot be read, field and placeholder
// stay empty. If none is stored, the field stays empty and the placeholder shows the name in use.
// If one is stored, it becomes the field's text and is remembered in m_storedName.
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

// Saves `text` as the device's name. m_storedName changes only after a success, so after a failure
// it still holds the earlier name and can be put back into the field: with "Desk" stored and "Lab"
// refused, the field shows "Desk" again.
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
    // Read again because a save can change the name in use; it is seen whenever the field is
    // empty.
    m_nameField->setPlaceholderText(m_home.deviceSearch().nameInUse());
    // Removes the error of an earlier try, which no longer holds.
    m_message->hide();
}

} // namespace ryvo
