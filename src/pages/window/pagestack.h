#pragma once

#include <QPointer>
#include <QStackedWidget>

#include <functional>

namespace ryvo {

// The window's pages, one above the other: the home page at the bottom, and the pages opened
// over it (the settings page; on phones a conversation). Only the top page is shown. Closing a
// page (its back control, Esc, Alt+Left) deletes it and shows the page below as it was, with the
// keyboard focus where it had been.
class PageStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit PageStack(QWidget *parent = nullptr);

    void setRoot(QWidget *root);
    // Shows `page` above the current one and takes ownership of it; `closed` runs after it is closed.
    void push(QWidget *page, std::function<void()> closed = {});
    // Closes the top page; the root page is never closed.
    void pop();
    int depth() const { return count(); }
    QWidget *top() const { return currentWidget(); }

signals:
    void pagePushed(QWidget *page);
    void pagePopped();

private:
    struct Entry
    {
        QPointer<QWidget> page;
        QPointer<QWidget> focusBelow;
        std::function<void()> closed;
    };
    QList<Entry> m_entries;
};

} // namespace ryvo
