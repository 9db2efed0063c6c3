#include "pages/conversation/inputrow.h"

#include "common/preferences.h"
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
#include <QLineEdit>
#include <QLoggingCategory>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcInputRow, "ryvo.pages.inputrow")

namespace ryvo {

InputRow::InputRow(bool phone, QWidget *parent)
    : QWidget(parent)
    , m_phone(phone)
    , m_field(new QLineEdit(this))
    , m_fileButton(new QToolButton(this))
    , m_chooser([](QWidget *chooserParent, const QString &title, const QString &folder) {
        return QFileDialog::getOpenFileNames(chooserParent, title, folder, InputRow::tr("All files (*)"));
    })
{
    setObjectName(QStringLiteral("inputRow"));
    setFixedHeight(style::kInputRowHeight);

    m_field->setObjectName(QStringLiteral("inputField"));
    m_field->setFixedHeight(style::kInputFieldHeight);
    m_field->setMinimumWidth(style::kInputFieldMinWidth);
    m_field->setMaximumWidth(style::kInputFieldMaxWidth);
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_field->setAccessibleName(tr("Message"));
    // Outlined, in the palette's own colours, so typed text reads on light and dark palettes.
    m_field->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid palette(mid); border-radius: 4px; padding: 0 10px;"
        " background: palette(base); color: palette(text); }"
        "QLineEdit:focus { border: 2px solid palette(highlight); padding: 0 9px; }"));
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (!m_field->text().isEmpty())
            emit textSubmitted(m_field->text());
    });

    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_fileButton->setIcon(materialIcon(QStringLiteral("add_circle_outline")));
    m_fileButton->setIconSize(QSize(36, 36));
    m_fileButton->setFixedSize(style::kFileButtonSize);
    m_fileButton->setAutoRaise(true);
    m_fileButton->setFocusPolicy(Qt::StrongFocus);
    m_fileButton->setToolTip(tr("Send a file"));
    m_fileButton->setAccessibleName(tr("Send a file"));
    connect(m_fileButton, &QToolButton::clicked, this, &InputRow::chooseFile);
    m_field->installEventFilter(this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_field, 1, Qt::AlignVCenter);
    layout->addWidget(m_fileButton, 0, Qt::AlignVCenter);
    layout->addStretch(0);
    setTabOrder(m_field, m_fileButton);
}

void InputRow::setScreenWidth(int width)
{
    if (m_phone)
        m_field->setMaximumWidth(std::max(style::kInputFieldMinWidth, width - style::kInputPhoneMargin));
}

QString InputRow::chooserFolder()
{
    const Result<std::optional<QString>> stored = Preferences::offerFolder();
    if (!stored)
        qCWarning(lcInputRow).noquote() << "the folder of the last offer could not be read:" << stored.error();
    else if (stored->has_value() && QFileInfo(**stored).isDir())
        return **stored;
    return QDir::homePath();
}

void InputRow::chooseFile()
{
    const QStringList paths = m_chooser(window(), tr("Offer a file to %1").arg(m_peerName), chooserFolder());
    if (paths.isEmpty())
        return;
    if (const Result<void> kept = Preferences::setOfferFolder(QFileInfo(paths.first()).absolutePath()); !kept)
        qCWarning(lcInputRow).noquote() << "the folder of the offer could not be kept:" << kept.error();
    emit filesChosen(paths);
}

QStringList InputRow::clipboardFiles()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl &url : mime->urls()) {
        // A web address among them means the clipboard holds links, which paste as text.
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

bool InputRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
        if (const QStringList paths = clipboardFiles(); !paths.isEmpty()) {
            emit filesChosen(paths);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ryvo
