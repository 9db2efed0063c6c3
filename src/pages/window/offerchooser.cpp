/*
 * Asks which listed peer the files are to be offered to and reports the choice by address. The
 * constructor connects the peer table's signals to fillPeers(), which rebuilds the whole list but
 * keeps the selected address, so the list follows peers that come and go. The Offer button, a
 * double click and choose() all end in onAccepted(), which closes the dialog and then emits
 * peerChosen().
 */
#include "pages/window/offerchooser.h"

#include "shell/homestate.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ryvo {

namespace {
// The address is kept as item data, as the shown text joins it with the peer's name.
constexpr int kAddressRole = Qt::UserRole + 1;
constexpr int kListedNames = 5;
} // namespace

OfferChooser::OfferChooser(HomeState &home, const QStringList &paths, QWidget *parent)
    : QDialog(parent)
    , m_home(home)
{
    setObjectName(QStringLiteral("offerChooser"));
    setWindowTitle(tr("Send files"));
    QStringList names;
    for (const QString &path : paths.first(qMin(paths.size(), kListedNames)))
        names.append(QFileInfo(path).fileName());
    QString files = names.join(QStringLiteral(", "));
    // Seven paths give the first five names "and 2 more"; the qMin above keeps first() within a
    // shorter list.
    if (paths.size() > kListedNames)
        files = tr("%1 and %n more", nullptr, int(paths.size() - kListedNames)).arg(files);
    auto *label = new QLabel(tr("Offer %1 to:").arg(files), this);
    // A file name may hold markup such as "<b>", which the label would otherwise detect and
    // render.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);

    m_peers = new QListWidget(this);
    m_peers->setObjectName(QStringLiteral("offerPeers"));
    m_peers->setAccessibleName(tr("Peers"));
    label->setBuddy(m_peers);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("Offer"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &OfferChooser::onAccepted);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_peers, &QListWidget::itemDoubleClicked, this, &OfferChooser::onAccepted);
    connect(m_peers, &QListWidget::currentRowChanged, this,
            [this](int row) { m_buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_peers);
    layout->addWidget(m_buttons);

    connect(&m_home.devices(), &PeerTable::peerAdded, this, &OfferChooser::fillPeers);
    connect(&m_home.devices(), &PeerTable::peerRemoved, this, &OfferChooser::fillPeers);
    connect(&m_home.devices(), &PeerTable::cleared, this, &OfferChooser::fillPeers);
    connect(&m_home.devices(), &PeerTable::peerChanged, this, &OfferChooser::fillPeers);
    fillPeers();
}

void OfferChooser::fillPeers()
{
    // Copied before clear(), which deletes the items.
    const QString current = m_peers->currentItem() ? m_peers->currentItem()->data(kAddressRole).toString() : QString();
    m_peers->clear();
    for (const DeviceInfoPtr &peer : m_home.devices().devices()) {
        auto *item = new QListWidgetItem(peer->deviceName + QStringLiteral(" (") + peer->ipAddress + QLatin1Char(')'), m_peers);
        item->setData(kAddressRole, peer->ipAddress);
        if (peer->ipAddress == current)
            m_peers->setCurrentItem(item);
    }
    // Reached on the first filling and when the selected peer has gone.
    if (!m_peers->currentItem() && m_peers->count() > 0)
        m_peers->setCurrentRow(0);
    // Filling an empty list with no peers changes no row, so no currentRowChanged comes to disable
    // the button.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_peers->currentItem() != nullptr);
}

bool OfferChooser::choose(const QString &address)
{
    for (int row = 0; row < m_peers->count(); ++row) {
        if (m_peers->item(row)->data(kAddressRole).toString() == address) {
            m_peers->setCurrentRow(row);
            onAccepted();
            return true;
        }
    }
    return false;
}

void OfferChooser::onAccepted()
{
    // Without a selected peer the dialog stays open and nothing is emitted.
    const QListWidgetItem *item = m_peers->currentItem();
    if (!item)
        return;
    const QString address = item->data(kAddressRole).toString();
    accept();
    emit peerChosen(address);
}

} // namespace ryvo
