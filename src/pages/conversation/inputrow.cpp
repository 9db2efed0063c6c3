#include "pages/conversation/inputrow.h"

#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace ryvo {

InputRow::InputRow(bool phone, QWidget *parent)
    : QWidget(parent)
    , m_phone(phone)
    , m_field(new QLineEdit(this))
    , m_fileButton(new QToolButton(this))
    , m_chooser([](QWidget *chooserParent) {
        return QFileDialog::getOpenFileName(chooserParent, QString(), QString(), InputRow::tr("All files (*)"));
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
    m_field->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid #9E9E9E; border-radius: 4px; padding: 0 10px; background: white; }"
        "QLineEdit:focus { border: 2px solid #1976D2; }"));
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (!m_field->text().isEmpty())
            emit textSubmitted(m_field->text());
    });

    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_fileButton->setIcon(materialIcon(QStringLiteral("add_circle_outline")));
    m_fileButton->setIconSize(QSize(36, 36));
    m_fileButton->setFixedSize(style::kFileButtonSize);
    m_fileButton->setAutoRaise(true);
    m_fileButton->setToolTip(tr("Send a file"));
    m_fileButton->setAccessibleName(tr("Send a file"));
    connect(m_fileButton, &QToolButton::clicked, this, &InputRow::chooseFile);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_field, 1, Qt::AlignVCenter);
    layout->addWidget(m_fileButton, 0, Qt::AlignVCenter);
    layout->addStretch(0);
}

void InputRow::setScreenWidth(int width)
{
    if (m_phone)
        m_field->setMaximumWidth(std::max(style::kInputFieldMinWidth, width - style::kInputPhoneMargin));
}

void InputRow::chooseFile()
{
    const QString path = m_chooser(window());
    if (!path.isEmpty())
        emit fileChosen(path);
}

} // namespace ryvo
