/*
 * Keeps a record for each page above the root: the page, the widget that had the focus below it,
 * and a callback. push() fills a record and pop() undoes the latest one; the root has no record,
 * so it cannot be popped. Back shortcuts and pages' own back signals both end in pop().
 */
#include "pages/window/pagestack.h"

#include <QAction>
#include <QApplication>

namespace ryvo {

PageStack::PageStack(QWidget *parent)
    : QStackedWidget(parent)
{
    auto *back = new QAction(tr("Back"), this);
    back->setShortcut(QKeySequence::Back);
    back->setShortcutContext(Qt::WindowShortcut);
    addAction(back);
    connect(back, &QAction::triggered, this, &PageStack::pop);
}

void PageStack::setRoot(QWidget *root)
{
    Q_ASSERT(count() == 0);
    addWidget(root);
    setCurrentWidget(root);
}

void PageStack::push(QWidget *page, std::function<void()> closed)
{
    QWidget *focus = QApplication::focusWidget();
    // Focus is read before the new page is shown, as showing it can move the focus; a widget
    // outside the stack is not remembered.
    m_entries.append({page, (focus && isAncestorOf(focus)) ? focus : nullptr, std::move(closed)});
    addWidget(page);
    setCurrentWidget(page);
    if (page->focusProxy() || page->focusPolicy() != Qt::NoFocus) {
        page->setFocus(Qt::OtherFocusReason);
    } else {
        const auto children = page->findChildren<QWidget *>();
        const auto first = std::find_if(children.cbegin(), children.cend(), [page](QWidget *child) {
            // Visibility is judged relative to the page, so this works before the window is on
            // screen.
            return (child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(page) && child->isEnabled();
        });
        if (first != children.cend())
            (*first)->setFocus(Qt::TabFocusReason);
    }
    emit pagePushed(page);
}

void PageStack::pop()
{
    if (m_entries.isEmpty())
        return;
    Entry entry = m_entries.takeLast();
    if (entry.page) {
        removeWidget(entry.page);
        entry.page->hide();
        // Deletion is deferred because pop() may be running inside a signal of this very page,
        // such as its back button's.
        entry.page->deleteLater();
    }
    if (entry.focusBelow)
        entry.focusBelow->setFocus(Qt::OtherFocusReason);
    emit pagePopped();
    // The callback comes last, when the stack and focus are already restored, so it may push or
    // pop again.
    if (entry.closed)
        entry.closed();
}

} // namespace ryvo
