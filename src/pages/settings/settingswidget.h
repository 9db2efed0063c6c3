#pragma once

#include <QValidator>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QResizeEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ryvo {

class AppBar;
class HomeState;
class RangesEditor;

// Keeps a text at most `limit` characters long, counting characters as a reader sees them
// (grapheme clusters: an emoji or a letter with its accent is one), where QLineEdit's own
// maxLength counts UTF-16 code units. A longer text (typed or pasted) is cut to the limit.
class CharacterLimitValidator : public QValidator
{
    Q_OBJECT

public:
    CharacterLimitValidator(int limit, QObject *parent = nullptr);
    State validate(QString &input, int &position) const override;
    static qsizetype characterCount(const QString &text);

private:
    int m_limit;
};

// The settings page: the name under which this device announces itself. Made anew at each
// opening (the stored name is loaded at once) and dropped when the page closes; the name is saved
// only when the field is submitted (Enter), exactly as typed. Discovery reads the stored name
// before each periodic announcement, so peers see it with the next one. A name that cannot be
// saved is said so under the form, and the field shows the stored name again. Below the name, a
// box turns the desktop notifications of received messages on and off; it is stored as soon as
// it changes. Then the network: whether addresses are passed on between trusted peers (stored as
// it changes), the address ranges of other subnets (RangesEditor), and the way to the network
// check.
class SettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWidget(HomeState &home, QWidget *parent = nullptr);

    // Prints "settings build" and lays the page out.
    void build();
    // Loads the stored name into the field; no stored name leaves the field as it is.
    void getHostName();
    // The field's submit action.
    void submit(const QString &text);

    QLineEdit *nameField() const { return m_nameField; }
    QCheckBox *notificationsBox() const { return m_notificationsBox; }
    QCheckBox *passOnBox() const { return m_passOnBox; }
    RangesEditor *rangesEditor() const { return m_ranges; }
    QPushButton *networkCheckButton() const { return m_networkCheck; }
    // The line under the form: why the name was not saved; hidden otherwise.
    QLabel *messageLabel() const { return m_message; }

signals:
    void backRequested();
    void networkCheckRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Lays the form out for a page `width` wide: the name's label above its field, and the box's
    // text in several lines, where a longer language does not fit beside or in one line.
    void fitForm(int width);

    HomeState &m_home;
    AppBar *m_appBar = nullptr;
    QGridLayout *m_form = nullptr;
    QLabel *m_nameLabel = nullptr;
    QString m_notificationsText;
    QLineEdit *m_nameField = nullptr;
    QCheckBox *m_notificationsBox = nullptr;
    QCheckBox *m_passOnBox = nullptr;
    QString m_passOnText; // before it is broken into lines that fit
    RangesEditor *m_ranges = nullptr;
    QPushButton *m_networkCheck = nullptr;
    QLabel *m_message = nullptr;
    QString m_storedName; // as loaded or last saved; "" while none is stored
};

} // namespace ryvo
