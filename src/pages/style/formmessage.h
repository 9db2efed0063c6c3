#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace ryvo {

// The line of feedback under a form's field (an address refused, a name not saved): plain text,
// wrapped, hidden until it has something to say. An error is drawn in red, the shade chosen by
// the palette's window lightness so it stays readable on light and dark palettes alike.
QLabel *formMessageLabel(const QString &objectName, QWidget *parent);
void showFormMessage(QLabel &label, const QString &text, bool error);

// The core's reasons start in lower case, as console lines do; a form shows a sentence.
QString sentence(QString text);

} // namespace ryvo
