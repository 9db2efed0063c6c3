#include "pages/style/formmessage.h"

#include "pages/style/palettecolours.h"

#include <QLabel>

namespace ryvo {

namespace {

// An error in the red of the palette's kind (light or dark); anything else in the text colour
// the label inherits.
void applyColour(QLabel &label)
{
    if (!label.property("formError").toBool()) {
        label.setPalette(QPalette());
        return;
    }
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, style::pick(palette, style::kErrorTextColour));
    label.setPalette(palette);
}

} // namespace

QLabel *formMessageLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->hide();
    style::followPalette(label, [label] { applyColour(*label); });
    return label;
}

void showFormMessage(QLabel &label, const QString &text, bool error)
{
    label.setProperty("formError", error);
    applyColour(label);
    label.setText(text);
    label.show();
}

QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace ryvo
