/*
 * Builds a complete dialog in its constructor: name and description for screen readers, an
 * optional heading, the text, then the row of buttons. Nothing is kept in members; the widgets
 * belong to the dialog and go with it. The caller still has to show it.
 */
#include "pages/conversation/conversationdialog.h"

#include "pages/style/controls.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ryvo {

ConversationDialog::ConversationDialog(const QString &objectName, const QString &title, const QString &text,
                                       std::initializer_list<Button> buttons, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    // Because closing deletes the dialog, it must be created with new and not be used after it was
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    // A dialog without a title still has a name, which a screen reader reads first.
    if (title.isEmpty())
        setAccessibleName(QGuiApplication::applicationDisplayName());
    setAccessibleDescription(text);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(20);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title, this);
        heading->setTextFormat(Qt::PlainText);
        QFont font = scaledFont(heading->font(), 1.2);
        font.setBold(true);
        heading->setFont(font);
        layout->addWidget(heading);
    }
    auto *body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("dialogText"));
    body->setTextFormat(Qt::PlainText);
    // A text wider than a dialog may be wraps at words; a shorter one keeps its one line.
    body->setWordWrap(true);
    // A text 300 pixels wide gets 301 and stays on one line; one of 600 gets kTextWidth and wraps.
    body->setFixedWidth(std::min(kTextWidth, body->fontMetrics().horizontalAdvance(text) + 1));
    layout->addWidget(body);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *marked = nullptr;
    QPushButton *last = nullptr;
    for (const Button &button : buttons) {
        auto *push = new QPushButton(button.text, this);
        // With autoDefault on, a button that gets the focus would take Enter over from the default
        // button.
        push->setAutoDefault(false);
        // The action is copied into the lambda, since the initializer list does not outlive the
        // constructor call.
        connect(push, &QPushButton::clicked, this, [this, action = button.action] {
            if (action)
                action();
            close();
        });
        row->addWidget(push);
        // When several buttons are marked, the first one wins.
        if (button.isDefault && !marked)
            marked = push;
        last = push;
    }
    if (QPushButton *chosen = marked ? marked : last) {
        chosen->setDefault(true);
        chosen->setFocus();
    }
    layout->addLayout(row);
    setMinimumWidth(300);
}

} // namespace ryvo
