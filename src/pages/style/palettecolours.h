#pragma once

#include "pages/style/pagestyle.h"

#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

namespace ryvo::style {

// Whether `palette` is a dark colour scheme: its window colour is dark.
bool isDark(const QPalette &palette);
// The colour of `pair` for `palette`.
QColor pick(const QPalette &palette, const ColourPair &pair);
// Text that says less than the text around it (times, sizes, peers away): the palette's text
// colour three fifths of the way from `background` (Window or Base), grey in a grey palette,
// still readable (4.5:1 and more) on that background.
QColor secondaryText(const QPalette &palette, QPalette::ColorRole background = QPalette::Window);
// `a` mixed with `b`: `amount` of `a`, the rest of `b`.
QColor mix(const QColor &a, const QColor &b, qreal amount);

// Runs `apply` now and again whenever the palette `widget` inherits changes (the desktop switches
// between light and dark), for colours that are set on a widget rather than painted.
void followPalette(QWidget *widget, std::function<void()> apply);
// A field's placeholder in style::secondaryText on its base: the palette's own placeholder
// colour is often too faint to read.
void useReadablePlaceholder(QWidget *field);

} // namespace ryvo::style
