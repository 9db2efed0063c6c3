#pragma once

#include <QTextEdit>

namespace ryvo {

// The selectable text of a bubble: plain text only, wrapped inside the bubble (anywhere when a
// word is wider than the bubble); its context menu is its entry's. Its size is fixed when the text is set: between `minWidth` and
// `maxWidth` wide, as high as the wrapped text.
class BubbleText : public QTextEdit
{
    Q_OBJECT

public:
    // The margin around the text inside its bubble, in pixels.
    static constexpr int kPadding = 8;

    BubbleText(const QString &text, int minWidth, int maxWidth, QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    // Ctrl+C without a selection copies the entry's whole text, as on the list.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showMenu(const QPoint &position);
};

} // namespace ryvo
