#pragma once

#include <QList>
#include <QValidator>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QGridLayout;
class QResizeEvent;
class QLabel;
class QLineEdit;

namespace ryvo {

class AppBar;
class Downloader;
class HomeState;
class LinkEditor;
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
// saved is said so under the form, and the field shows the stored name again. Below the name, in
// sections: the notifications of received messages (on or off, with or without the message's
// text), the download folder (a folder chooser; the user's Downloads folder until one is chosen),
// keeping the program in the tray when the window closes (where the desktop has a tray) and
// starting it at login (Autostart). Each is stored as soon as it changes; one that cannot be is
// said so under the form and the control shows what is stored. Then the network: whether
// addresses are passed on between trusted peers (stored as it changes), the address ranges of
// other subnets (RangesEditor), the site link (LinkEditor), and the way to the network check. The sections scroll where the
// page is not tall enough for them.
class SettingsWidget : public QWidget
{
    Q_OBJECT

public:
    // `downloader`: the program's one Downloader, told of a new download folder; null leaves only
    // the stored choice, for the next start.
    explicit SettingsWidget(HomeState &home, Downloader *downloader = nullptr, QWidget *parent = nullptr);

    // Prints "settings build" and lays the page out.
    void build();
    // Loads the stored name into the field; no stored name leaves the field as it is.
    void getHostName();
    // The field's submit action.
    void submit(const QString &text);

    QLineEdit *nameField() const { return m_nameField; }
    QCheckBox *notificationsBox() const { return m_notificationsBox; }
    QCheckBox *notificationTextBox() const { return m_notificationTextBox; }
    QLabel *downloadFolderLabel() const { return m_downloadFolder; }
    QPushButton *downloadFolderButton() const { return m_chooseFolder; }
    QCheckBox *keepInTrayBox() const { return m_keepInTrayBox; }
    QCheckBox *seenNoticesBox() const { return m_seenNoticesBox; }
    QCheckBox *autostartBox() const { return m_autostartBox; }
    QCheckBox *passOnBox() const { return m_passOnBox; }
    RangesEditor *rangesEditor() const { return m_ranges; }
    LinkEditor *linkEditor() const { return m_linkEditor; }
    QPushButton *networkCheckButton() const { return m_networkCheck; }
    // Stores `folder` as the download folder and shows it; what the folder chooser does.
    void chooseDownloadFolder(const QString &folder);
    // The program the autostart entry starts (this program, unless a test says otherwise).
    void setAutostartProgram(const QString &program) { m_autostartProgram = program; }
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
    QWidget *buildNotifications();
    QWidget *buildFiles();
    QWidget *buildRunning();
    QWidget *buildNetwork();
    void showSaveFailure(const QString &message);
    void showFolder(const QString &folder);
    // A check box whose text fitForm() breaks into lines.
    QCheckBox *wrappedBox(const QString &text, QWidget *parent);

    HomeState &m_home;
    Downloader *m_downloader = nullptr;
    QCheckBox *m_notificationTextBox = nullptr;
    QLabel *m_downloadFolder = nullptr;
    QPushButton *m_chooseFolder = nullptr;
    QCheckBox *m_keepInTrayBox = nullptr;
    QCheckBox *m_seenNoticesBox = nullptr;
    QCheckBox *m_autostartBox = nullptr;
    QCheckBox *m_passOnBox = nullptr;
    RangesEditor *m_ranges = nullptr;
    LinkEditor *m_linkEditor = nullptr;
    QPushButton *m_networkCheck = nullptr;
    QString m_autostartProgram;
    QList<std::pair<QCheckBox *, QString>> m_wrappedBoxes;
    int m_folderWidth = 1;
    AppBar *m_appBar = nullptr;
    QGridLayout *m_form = nullptr;
    QLabel *m_nameLabel = nullptr;
    QString m_notificationsText;
    QLineEdit *m_nameField = nullptr;
    QCheckBox *m_notificationsBox = nullptr;
    QLabel *m_message = nullptr;
    QString m_storedName; // as loaded or last saved; "" while none is stored
};

} // namespace ryvo
