#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QListWidget;

namespace ryvo {

class HomeState;

// The chooser of the peer to offer files to, when another start handed files over (ryvo --offer,
// the file manager's "Send files with RYVO"): the files' names, the listed peers by name and
// address, the peer table followed while it is open. A modal dialog over the window.
class OfferChooser : public QDialog
{
    Q_OBJECT

public:
    OfferChooser(HomeState &home, const QStringList &paths, QWidget *parent = nullptr);

    QListWidget *peerList() const { return m_peers; }
    // Chooses the listed peer at `address` as if picked and confirmed; false when it is not listed.
    bool choose(const QString &address);

signals:
    void peerChosen(const QString &address);

private:
    void fillPeers();
    void onAccepted();

    HomeState &m_home;
    QListWidget *m_peers = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace ryvo
