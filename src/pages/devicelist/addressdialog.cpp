/*
 * Builds the dialog for adding and forgetting searched addresses, and keeps its list in step with
 * the device search held by HomeState. The dialog stores no addresses itself: add() and
 * forgetSelected() hand one to deviceSearch(), and on success call reloadList(), which reads the
 * whole list back. Success and refusal alike are reported through showMessage() in the one line
 * under the field. The constructor creates the widgets first, then connects them, and fills the
 * list last.
 */
#include "pages/devicelist/addressdialog.h"

#include "l10n/l10n.h"
#include "pages/style/formmessage.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "shell/homestate.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace ryvo {

namespace {

// The address the field and its hint show as an example.
constexpr auto kExampleAddress = "192.168.1.20";

} // namespace

AddressDialog::AddressDialog(HomeState &home, QWidget *parent)
    : QDialog(parent)
    , m_home(home)
{
    setObjectName(QStringLiteral("addressDialog"));
    setWindowTitle(tr("Add by address"));
    // Closing deletes the dialog, so it must be created with new, and a plain pointer kept to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);

    auto *intro = new QLabel(tr("The IPv4 address of a device that the search does not find, for example "
                                "on another subnet. It is searched now and whenever %1 searches.")
                                 .arg(S().appName()),
                             this);
    // Plain text keeps a name inserted for %1 from being read as markup.
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("addressField"));
    m_field->setPlaceholderText(QLatin1String(kExampleAddress));
    style::useReadablePlaceholder(m_field);
    m_field->setMaxLength(15);
    m_field->setFixedWidth(style::kAddressFieldWidth);
    m_field->setAccessibleName(tr("IPv4 address"));
    m_field->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    m_addButton = new QPushButton(tr("Add"), this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setDefault(true);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(m_field);
    fieldRow->addWidget(m_addButton);
    fieldRow->addStretch(1);

    m_message = formMessageLabel(QStringLiteral("addressMessage"), this);

    auto *listTitle = new QLabel(tr("Added addresses:"), this);
    listTitle->setTextFormat(Qt::PlainText);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("addedList"));
    m_list->setAccessibleName(tr("Added addresses"));
    m_list->setMaximumHeight(120);
    listTitle->setBuddy(m_list);
    m_forgetButton = new QPushButton(tr("Forget"), this);
    m_forgetButton->setObjectName(QStringLiteral("forgetButton"));
    m_forgetButton->setToolTip(tr("Stop searching the chosen address (Delete)"));
    // Push buttons in a dialog are auto-default unless told otherwise: with the focus on Forget,
    // Enter would press it instead of Add. Close is treated the same way below.
    m_forgetButton->setAutoDefault(false);
    auto *forgetRow = new QHBoxLayout;
    forgetRow->addStretch(1);
    forgetRow->addWidget(m_forgetButton);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(fieldRow);
    layout->addWidget(m_message);
    layout->addSpacing(8);
    layout->addWidget(listTitle);
    layout->addWidget(m_list);
    layout->addLayout(forgetRow);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    // Enter in the field presses the default button, Add; the field's own returnPressed is left
    // alone, or one Enter would add twice (the second time with the field already emptied).
    connect(m_addButton, &QPushButton::clicked, this, &AddressDialog::add);
    connect(m_forgetButton, &QPushButton::clicked, this, &AddressDialog::forgetSelected);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_forgetButton->setEnabled(row >= 0); });
    // The widget context limits Delete to the time the list itself has the focus, so the key still
    // edits text in the field. The two null arguments only fill the places before the context.
    auto *forgetKey = new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(forgetKey, &QShortcut::activated, this, &AddressDialog::forgetSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Comes last because it uses the list, the Forget button and, when reading fails, the message
    // line.
    reloadList();
}

// Blanks around the address are dropped and empty input is answered here; any other check is left
// to addAddress(), whose error becomes the message. A refused address stays in the field,
// selected, so that typing replaces it.
void AddressDialog::add()
{
    const QString address = m_field->text().trimmed();
    if (address.isEmpty()) {
        showMessage(tr("Enter an IPv4 address such as %1.").arg(QLatin1String(kExampleAddress)), true);
        return;
    }
    if (const Result<void> added = m_home.deviceSearch().addAddress(address); !added) {
        showMessage(sentence(added.error()), true);
        m_field->selectAll();
        m_field->setFocus();
        return;
    }
    // The field is emptied only after success; the message below uses the copy taken at the start.
    m_field->clear();
    showMessage(tr("Searching %1: the device is listed when it answers.").arg(address), false);
    reloadList();
}

void AddressDialog::forgetSelected()
{
    // The Delete key gets here without going through the button, so there may be no current item
    // even though the button is disabled then.
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    // Copied out because reloadList() destroys the list's items, and the item pointer with them.
    const QString address = item->text();
    if (const Result<void> forgotten = m_home.deviceSearch().forgetAddress(address); !forgotten) {
        showMessage(sentence(forgotten.error()), true);
        return;
    }
    showMessage(tr("%1 is no longer searched.").arg(address), false);
    reloadList();
}

// Rebuilds the list from the search's own record. If that cannot be read the list stays empty and
// the error replaces the message shown just before by add() or forgetSelected(), which is why they
// show theirs first.
void AddressDialog::reloadList()
{
    m_list->clear();
    const Result<QStringList> addresses = m_home.deviceSearch().addedAddresses();
    if (!addresses)
        showMessage(sentence(addresses.error()), true);
    else
        m_list->addItems(*addresses);
    // Set here explicitly so that the button is right after each rebuild, the first one included,
    // whether or not the list reported a change of row.
    m_forgetButton->setEnabled(m_list->currentRow() >= 0);
}

void AddressDialog::showMessage(const QString &text, bool error)
{
    showFormMessage(*m_message, text, error);
}

} // namespace ryvo
