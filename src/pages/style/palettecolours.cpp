/*
 * Derives colours from a palette and keeps colours set on a widget in step with it. followPalette
 * runs a callback once, then leaves a PaletteFollower on the widget to run it again at each
 * palette change that the callback did not cause itself.
 */
#include "pages/style/palettecolours.h"

#include <QEvent>
#include <QWidget>

namespace ryvo::style {

namespace {

// Child of the widget it watches, so it is destroyed with it and the callback may hold the
// widget's pointer.
class PaletteFollower : public QObject
{
public:
    PaletteFollower(QWidget *widget, std::function<void()> apply)
        : QObject(widget)
        , m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Setting a colour changes the palette once more; the second pass sets the same colours
        // and changes nothing.
        if (event->type() == QEvent::PaletteChange && !m_applying) {
            m_applying = true;
            m_apply();
            m_applying = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_apply;
    bool m_applying = false;
};

} // namespace

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor pick(const QPalette &palette, const ColourPair &pair)
{
    return isDark(palette) ? pair.dark : pair.light;
}

QColor mix(const QColor &a, const QColor &b, qreal amount)
{
    // At 0.6, a channel of 0 over 255 gives 0 * 0.6 + 255 * 0.4 = 102. Alpha is not carried over:
    // the result is opaque.
    const auto channel = [amount](int x, int y) { return qRound(x * amount + y * (1 - amount)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QColor secondaryText(const QPalette &palette, QPalette::ColorRole background)
{
    const QPalette::ColorRole text = background == QPalette::Base ? QPalette::Text : QPalette::WindowText;
    return mix(palette.color(text), palette.color(background), 0.6);
}

void followPalette(QWidget *widget, std::function<void()> apply)
{
    apply();
    // Made last: once moved from, `apply` can no longer be called.
    new PaletteFollower(widget, std::move(apply));
}

void useReadablePlaceholder(QWidget *field)
{
    followPalette(field, [field] {
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, secondaryText(palette, QPalette::Base));
        field->setPalette(palette);
    });
}

} // namespace ryvo::style
