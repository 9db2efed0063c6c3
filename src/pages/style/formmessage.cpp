#include "pages/style/formmessage.h"

#include "pages/style/pagestyle.h"

#include <QLabel>

namespace ryvo {

QLabel *formMessageLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void showFormMessage(QLabel &label, const QString &text, bool error)
{
    const QPalette &window = label.parentWidget() ? label.parentWidget()->palette() : label.palette();
    const bool darkPalette = window.color(QPalette::Window).lightness() < 128;
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, !error        ? window.color(QPalette::WindowText)
                                           : darkPalette ? style::kErrorTextColourOnDark
                                                         : style::kErrorTextColour);
    label.setPalette(palette);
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
