#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace ryvo {

// The input row under the message list (bottomWidget): an outlined single-line field that
// sends its text on Enter, and a file button that asks the platform's file chooser for files (one
// or several). Pasting into the field (the paste key) while the clipboard holds files offers those
// files instead of pasting their names.
// The row outlives redraws of the message area, so what is typed is kept. The chooser is titled
// "Offer a file to <peer>" and opens in the folder a file was last offered from (kept in the
// preferences), the home folder at first.
class InputRow : public QWidget
{
    Q_OBJECT

public:
    // Returns the full paths of the chosen files, or none when the user cancelled.
    using FileChooser = std::function<QStringList(QWidget *parent, const QString &title, const QString &folder)>;

    InputRow(bool phone, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *fileButton() const { return m_fileButton; }
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // The peer files are offered to, for the chooser's title.
    void setPeerName(const QString &name) { m_peerName = name; }
    // The field's widest size follows the width of the screen on phones.
    void setScreenWidth(int width);
    // Where the chooser opens.
    static QString chooserFolder();

signals:
    // The field was submitted with a text that is not empty (it is not trimmed).
    void textSubmitted(const QString &text);
    // Files chosen with the file button or pasted into the field, in their order.
    void filesChosen(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseFile();
    // The local files the clipboard holds (copied in a file manager); none for anything else.
    static QStringList clipboardFiles();

    bool m_phone;
    QLineEdit *m_field;
    QToolButton *m_fileButton;
    FileChooser m_chooser;
    QString m_peerName;
};

} // namespace ryvo
