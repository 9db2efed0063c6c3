#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace ryvo {

// The input row under the message list (bottomWidget): an outlined single-line field that
// sends its text on Enter, and a file button that asks the platform's file chooser for one file.
// The row outlives redraws of the message area, so what is typed is kept. The chooser is titled
// "Offer a file to <peer>" and opens in the folder a file was last offered from (kept in the
// preferences), the home folder at first.
class InputRow : public QWidget
{
    Q_OBJECT

public:
    // Returns the full path of the chosen file, or an empty text when the user cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, const QString &folder)>;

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
    void fileChosen(const QString &path);

private:
    void chooseFile();

    bool m_phone;
    QLineEdit *m_field;
    QToolButton *m_fileButton;
    FileChooser m_chooser;
    QString m_peerName;
};

} // namespace ryvo
