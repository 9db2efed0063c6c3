#pragma once

#include <QStringList>
#include <QTranslator>
#include <QWidget>

namespace ryvo::test {

// Every text a label, button, check box or field placeholder of `root` shows that does not fit
// the room the widget has (wider than the widget, or taller than it for wrapped text), that a
// parent cuts off, or whose widget overlaps another text's widget; one line each, naming the
// widget and the text. The contents of scroll areas are measured against their own widget, not
// the viewport: scrolling is not cutting. Texts painted by item delegates are not measured.
QStringList textsThatDoNotFit(QWidget &root);

// A translation made at run time from the English texts: each text about 40 % longer, in words
// of accented letters, placeholders, shortcuts and markup kept. Pages shown with it show where a
// longer language would be cut.
class LongTextTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;

    static QString lengthened(const QString &text);
};

} // namespace ryvo::test
