#pragma once

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace ryvo {

// The bar across the top of a page: an optional back button, the title and action buttons on the
// right. Its colours are fixed by the page that shows it (the theme's blue on the phone home
// page, black on white on the settings page), so they do not change with the palette. The title
// is plain text and elided: a page may show a peer's name there.
class AppBar : public QWidget
{
    Q_OBJECT

public:
    AppBar(const QString &title, const QColor &background, const QColor &foreground, QWidget *parent = nullptr);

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

    QString m_title;
    QColor m_background;
    QColor m_foreground;
    QLabel *m_titleLabel = nullptr;
    QHBoxLayout *m_layout = nullptr;
    int m_actionsIndex = 0;
    bool m_centered = false;
};

} // namespace ryvo
