/*
 * Edits the address ranges that WideSearch keeps. The list widget only mirrors them: add() and
 * removeSelected() change the search first, and after a success reload() reads the ranges back and
 * fills the list anew. After a refusal the list and the typed text stay as they were and the
 * message gives the reason.
 */
#include "pages/settings/rangeseditor.h"

#include "pages/style/formmessage.h"
#include "shell/widesearch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace ryvo {

RangesEditor::RangesEditor(WideSearch &search, QWidget *parent)
    : QWidget(parent)
    , m_search(search)
{
    auto *label = new QLabel(tr("Other subnets to search:"), this);
    label->setTextFormat(Qt::PlainText);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("rangesList"));
    m_list->setAccessibleName(tr("Address ranges searched"));
    // Five text heights at most, frame included; a longer list scrolls. With a font 16 high that
    // is 80 pixels.
    m_list->setMaximumHeight(m_list->fontMetrics().height() * 5);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("rangeField"));
    // An example range, the same in every language.
    m_field->setPlaceholderText(QStringLiteral("192.168.2.0/24"));
    m_field->setAccessibleName(tr("Address range to add"));
    m_field->setToolTip(tr("A subnet as address/prefix, at most a /22; its devices are searched by unicast"));
    label->setBuddy(m_field);
    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("addRangeButton"));
    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName(QStringLiteral("removeRangeButton"));
    m_remove->setToolTip(tr("Stop searching the selected range"));
    m_message = formMessageLabel(QStringLiteral("rangeMessage"), this);

    connect(m_field, &QLineEdit::returnPressed, this, [this] { add(m_field->text()); });
    connect(m_add, &QPushButton::clicked, this, [this] { add(m_field->text()); });
    connect(m_remove, &QPushButton::clicked, this, &RangesEditor::removeSelected);
    // Row -1 means that no row is current, and then there is nothing to remove.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_remove->setEnabled(row >= 0); });

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, 0, 1, 3);
    layout->addWidget(m_list, 1, 0, 1, 2);
    layout->addWidget(m_remove, 1, 2, Qt::AlignTop);
    layout->addWidget(m_field, 2, 0, 1, 2);
    layout->addWidget(m_add, 2, 2);
    layout->addWidget(m_message, 3, 0, 1, 3);
    reload();
}

void RangesEditor::reload()
{
    // Cleared before the read, so a failed read leaves an empty list with its message and not old
    // rows that look current.
    m_list->clear();
    const Result<QList<AddressRange>> ranges = m_search.ranges();
    if (!ranges) {
        showFormMessage(*m_message, tr("The ranges could not be read: %1").arg(ranges.error()), true);
    } else {
        for (const QString &text : addressRangeTexts(*ranges))
            m_list->addItem(text);
    }
    // Refilling drops the row that was current, so the button is set from what the list has now.
    m_remove->setEnabled(m_list->currentRow() >= 0);
}

// Passes the text on as typed; addRange() judges it. The field is cleared only after a success, so
// a refused range can be corrected in place.
void RangesEditor::add(const QString &text)
{
    const Result<AddressRange> added = m_search.addRange(text);
    if (!added) {
        showFormMessage(*m_message, tr("The range was not added: %1").arg(added.error()), true);
        return;
    }
    m_field->clear();
    // Hidden before reload(), not after it: reload() may put up its own message when the ranges
    // cannot be read, and that one has to stay.
    m_message->hide();
    reload();
}

void RangesEditor::removeSelected()
{
    // Null when no row is current, which can happen because this method is public and not only
    // called from the button.
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    // The row's text is what names the range to remove. It has to be used before reload(), which
    // deletes the item.
    if (const Result<void> removed = m_search.removeRange(item->text()); !removed) {
        showFormMessage(*m_message, tr("The range was not removed: %1").arg(removed.error()), true);
        return;
    }
    m_message->hide();
    reload();
}

} // namespace ryvo
