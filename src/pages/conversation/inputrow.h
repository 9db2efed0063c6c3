#pragma once

#include "pages/conversation/composerfield.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QImage;
class QToolButton;

namespace ryvo {

// The input row under the message list (bottomWidget): an outlined field of several lines
// (ComposerField: Enter sends, Shift+Enter breaks the line) with the placeholder "Message <peer>",
// a send button, enabled while there is text to send, and a file button that asks the platform's
// file chooser for one file. A pasted image is saved as a PNG file named with the time, in the
// folder of pasted images, and offered as a chosen file would be; pasted files (copied in a file manager) are offered instead of pasting their names.
// The row grows with the field.
// The row outlives redraws of the message area, so what is typed is kept. The chooser is titled
// "Offer a file to <peer>" and opens in the folder a file was last offered from (kept in the
// preferences), the home folder at first.
class InputRow : public QWidget
{
    Q_OBJECT

public:
    // Returns the full path of the chosen file, or an empty text when the user cancelled.
    using FileChooser = std::function<QStringList(QWidget *parent, const QString &title, const QString &folder)>;

    InputRow(bool phone, QWidget *parent = nullptr);

    ComposerField *field() const { return m_field; }
    QToolButton *sendButton() const { return m_sendButton; }
    QToolButton *fileButton() const { return m_fileButton; }
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // The peer files are offered to, for the chooser's title.
    void setPeerName(const QString &name);
    // The field's widest size follows the width of the screen on phones.
    void setScreenWidth(int width);
    // Where the chooser opens.
    static QString chooserFolder();
    // Where pasted images are saved to be offered.
    static QString pastedImagesFolder();
    // `image` saved there as a PNG file named after `when`; empty when it could not be saved.
    static QString savePastedImage(const QImage &image, const QDateTime &when);

signals:
    // The field was submitted with a text that is not empty (it is not trimmed).
    void textSubmitted(const QString &text);
    // Files chosen with the file button or pasted into the field, in their order.
    void filesChosen(const QStringList &paths);
    // The row grew or shrank with its field.
    void heightChanged(int height);

private:
    void chooseFile();
    void submit();
    void offerPastedImage(const QImage &image);
    void fitHeight();

    bool m_phone;
    ComposerField *m_field;
    QToolButton *m_sendButton;
    QToolButton *m_fileButton;
    FileChooser m_chooser;
    QString m_peerName;
};

} // namespace ryvo
