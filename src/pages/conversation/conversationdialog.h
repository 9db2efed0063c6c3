#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

namespace ryvo {

// The conversation page's dialogs: a title (possibly empty), a text (one line, wrapped when it is
// wider than kTextWidth), and buttons in a fixed order left to right. Each button runs its action,
// then closes the dialog; Escape closes it without any. Enter presses the default button: the one
// marked so, else the last. The dialog is modal over the page's window and opened without
// blocking; it deletes itself when closed.
class ConversationDialog : public QDialog
{
    Q_OBJECT

public:
    // The widest a dialog's text is drawn, in pixels.
    static constexpr int kTextWidth = 440;

    struct Button
    {
        QString text;
        std::function<void()> action; // may be empty: the button only closes
        bool isDefault = false;
    };

    ConversationDialog(const QString &objectName, const QString &title, const QString &text,
                       std::initializer_list<Button> buttons, QWidget *parent);
};

} // namespace ryvo
