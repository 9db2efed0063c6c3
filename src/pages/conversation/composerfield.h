#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QImage;

namespace ryvo {

// The field a message is written in: plain text over several lines. It grows with its text up to
// kMaxLines lines, then scrolls. Enter sends (submitted), Shift+Enter breaks the line. A pasted
// image is handed on as an image (imagePasted), pasted local files as their paths (filesPasted);
// anything else pastes as plain text.
class ComposerField : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int kMaxLines = 6;

    explicit ComposerField(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    // Types `text` at the cursor, as a paste of plain text would.
    void insert(const QString &text) { insertPlainText(text); }
    // The least height of the field, whatever its text.
    void setBaseHeight(int height);
    // The height of `lines` lines of text with the field's margins.
    int heightForLines(int lines) const;
    // Lines the text takes in the field's width (at least one).
    int lineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void submitted();
    void imagePasted(const QImage &image);
    void filesPasted(const QStringList &paths);
    // The field grew or shrank with its text.
    void heightChanged(int height);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    int m_height = 0;
    int m_baseHeight = 0;
};

} // namespace ryvo
