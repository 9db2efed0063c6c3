#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <utility>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace ryvo {

// The bar across the top of a page: an optional back button, the title and action buttons on the
// right. Its colours are chosen by the page that shows it (the theme's blue on the phone home
// page; on the settings page black on white, or the palette's text on its base on a dark
// palette), and its buttons are drawn in them in every state: a hovered or focused button is a
// tint of the bar's foreground, never the palette's button colour. The title is plain text and
// elided: a page may show a peer's name there.
class AppBar : public QWidget
{
    Q_OBJECT

public:
    AppBar(const QString &title, const QColor &background, const QColor &foreground, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // New colours for the bar and its buttons.
    void setColours(const QColor &background, const QColor &foreground);

    void setTitleCentered(bool centered);
    // Adds a back button (arrow) at the left; backRequested follows a click on it.
    QToolButton *addBackButton(const QString &toolTip);
    // Adds an icon-only action at the right, with its tool tip and accessible name.
    QToolButton *addAction(const QString &iconName, const QString &toolTip);

    QString title() const { return m_title; }
    QColor foreground() const { return m_foreground; }

signals:
    void backRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void elideTitle();
    QToolButton *addButton(const QString &iconName, const QString &toolTip, const QString &accessibleName);
    void styleButton(QToolButton *button) const;

    QString m_title;
    QColor m_background;
    QColor m_foreground;
    QLabel *m_titleLabel = nullptr;
    QList<std::pair<QToolButton *, QString>> m_buttons; // with their icon names
    QHBoxLayout *m_layout = nullptr;
    int m_actionsIndex = 0;
    bool m_centered = false;
};

} // namespace ryvo
