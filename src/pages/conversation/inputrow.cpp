/*
 * Builds the row where a message is typed and files are picked, and turns what the user does there
 * into signals; nothing is sent from here. Enter in the field and the send button meet in
 * submit(). Files from the chooser, pasted files and pasted images all leave through filesChosen,
 * an image only after it has been written to disk so that it has a path. The row's height follows
 * the field's, and the folder of the last chosen file is kept in the preferences for the next
 * time.
 */
#include "pages/conversation/inputrow.h"

#include "common/console.h"
#include "common/preferences.h"
#include "pages/conversation/composerfield.h"
#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QMimeData>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcInputRow, "ryvo.pages.inputrow")

namespace ryvo {

InputRow::InputRow(bool phone, QWidget *parent)
    : QWidget(parent)
    , m_phone(phone)
    , m_field(new ComposerField(this))
    , m_sendButton(new QToolButton(this))
    , m_fileButton(new QToolButton(this))
    , m_chooser([](QWidget *chooserParent, const QString &title, const QString &folder) {
        // The chooser is held as a callable, so the row depends only on its result: the chosen
        // paths, or an empty list when the dialog is cancelled.
        return QFileDialog::getOpenFileNames(chooserParent, title, folder, InputRow::tr("All files (*)"));
    })
{
    setObjectName(QStringLiteral("inputRow"));
    setMinimumHeight(style::kInputRowHeight);

    m_field->setObjectName(QStringLiteral("inputField"));
    m_field->setBaseHeight(style::kInputFieldHeight);
    m_field->setMinimumWidth(style::kInputFieldMinWidth);
    m_field->setMaximumWidth(style::kInputFieldMaxWidth);
    m_field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_field->setAccessibleName(tr("Message"));
    // Outlined, in the palette's own colours, so typed text reads on light and dark palettes.
    m_field->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { border: 1px solid palette(mid); border-radius: 4px; padding: 0 6px;"
        " background: palette(base); color: palette(text); }"
        "QPlainTextEdit:focus { border: 2px solid palette(highlight); padding: 0 5px; }"));
    connect(m_field, &ComposerField::submitted, this, &InputRow::submit);
    connect(m_field, &ComposerField::imagePasted, this, &InputRow::offerPastedImage);
    // Pasted files already have paths, so they are passed on directly, and the remembered folder
    // stays as it was.
    connect(m_field, &ComposerField::filesPasted, this, &InputRow::filesChosen);
    connect(m_field, &ComposerField::heightChanged, this, &InputRow::fitHeight);

    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setIcon(materialIcon(QStringLiteral("send"), style::kPrimaryColor));
    m_sendButton->setIconSize(QSize(28, 28));
    m_sendButton->setFixedSize(style::kFileButtonSize);
    m_sendButton->setAutoRaise(true);
    m_sendButton->setFocusPolicy(Qt::StrongFocus);
    m_sendButton->setToolTip(tr("Send (Enter)"));
    m_sendButton->setAccessibleName(tr("Send"));
    // The field starts empty; from here on each text change decides whether the button can be
    // used.
    m_sendButton->setEnabled(false);
    connect(m_sendButton, &QToolButton::clicked, this, &InputRow::submit);
    connect(m_field, &QPlainTextEdit::textChanged, this,
            [this] { m_sendButton->setEnabled(!m_field->text().isEmpty()); });

    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_fileButton->setIcon(materialIcon(QStringLiteral("add_circle_outline")));
    m_fileButton->setIconSize(QSize(36, 36));
    m_fileButton->setFixedSize(style::kFileButtonSize);
    m_fileButton->setAutoRaise(true);
    m_fileButton->setFocusPolicy(Qt::StrongFocus);
    m_fileButton->setToolTip(tr("Send a file"));
    m_fileButton->setAccessibleName(tr("Send a file"));
    connect(m_fileButton, &QToolButton::clicked, this, &InputRow::chooseFile);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_field, 1, Qt::AlignVCenter);
    layout->addWidget(m_sendButton, 0, Qt::AlignVCenter);
    layout->addWidget(m_fileButton, 0, Qt::AlignVCenter);
    layout->addStretch(0);
    setTabOrder(m_field, m_sendButton);
    setTabOrder(m_sendButton, m_fileButton);
    fitHeight();
}

// The placeholder gets the name with line breaks turned into spaces, while m_peerName keeps it
// unchanged for the chooser's title.
void InputRow::setPeerName(const QString &name)
{
    m_peerName = name;
    QString oneLine = name;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_field->setPlaceholderText(tr("Message %1").arg(oneLine));
}

// The test is needed because Enter in the field does not pass through the button and its disabled
// state. The text is not cleared here.
void InputRow::submit()
{
    if (!m_field->text().isEmpty())
        emit textSubmitted(m_field->text());
}

// The row keeps the same space around the field however tall it grows. With a base row of 60 and a
// base field of 40, a field grown to 90 gives a row of 110; a lower result is raised to 60.
void InputRow::fitHeight()
{
    const int height = std::max(style::kInputRowHeight,
                                m_field->height() + style::kInputRowHeight - style::kInputFieldHeight);
    // An unchanged height sends no signal, so listeners do not lay out again for nothing.
    if (height == this->height() && minimumHeight() == height)
        return;
    setFixedHeight(height);
    emit heightChanged(height);
}

QString InputRow::pastedImagesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/pasted");
}

// Returns the path of the written PNG, or an empty string when the folder or the file could not be
// made; the reason is logged here.
QString InputRow::savePastedImage(const QImage &image, const QDateTime &when)
{
    const QString folder = pastedImagesFolder();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcInputRow).noquote() << "the folder for pasted images could not be made:" << folder;
        return {};
    }
    const QString stem = QStringLiteral("image-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder + QLatin1Char('/') + stem + QStringLiteral(".png");
    // The name is only exact to the second, so a second image within it gets "-2", a third "-3",
    // and no earlier file is overwritten.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + stem + QStringLiteral("-%1.png").arg(n);
    if (!image.save(path, "PNG")) {
        qCWarning(lcInputRow).noquote() << "the pasted image could not be saved as" << path;
        return {};
    }
    return path;
}

// A failed save ends here with a console line, and no empty path is passed on as a file.
void InputRow::offerPastedImage(const QImage &image)
{
    const QString path = savePastedImage(image, QDateTime::currentDateTime());
    if (path.isEmpty()) {
        console(QStringLiteral("pasted image not offered: it could not be saved"));
        return;
    }
    emit filesChosen({path});
}

// Does nothing on desktops, where the maximum set in the constructor stays. On phones the result
// is kept from falling below the field's minimum width.
void InputRow::setScreenWidth(int width)
{
    if (m_phone)
        m_field->setMaximumWidth(std::max(style::kInputFieldMinWidth, width - style::kInputPhoneMargin));
}

// The home folder is the answer in three cases: the preference cannot be read, none is stored yet,
// or the stored folder is no longer there. Only the first is logged.
QString InputRow::chooserFolder()
{
    const Result<std::optional<QString>> stored = Preferences::offerFolder();
    if (!stored)
        qCWarning(lcInputRow).noquote() << "the folder of the last offer could not be read:" << stored.error();
    else if (stored->has_value() && QFileInfo(**stored).isDir())
        return **stored;
    return QDir::homePath();
}

// Cancelling leaves the remembered folder alone and sends no signal.
void InputRow::chooseFile()
{
    const QStringList paths = m_chooser(window(), tr("Offer a file to %1").arg(m_peerName), chooserFolder());
    if (paths.isEmpty())
        return;
    // The first path stands for the whole selection. Failing to keep the folder costs only the
    // starting point of the next dialog, so it is logged and the files are still offered.
    if (const Result<void> kept = Preferences::setOfferFolder(QFileInfo(paths.first()).absolutePath()); !kept)
        qCWarning(lcInputRow).noquote() << "the folder of the offer could not be kept:" << kept.error();
    emit filesChosen(paths);
}


} // namespace ryvo
