#pragma once

#include "store/searchindex.h"

#include <QTimer>

#include <chrono>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;

namespace ryvo {

class HomeState;
class SearchResultsModel;

// The search of the history, above the device list: a field and, while it holds words, the
// messages that hold them (ChatHistory::search), newest first, each with its peer, its time and its
// text with the matched words marked: a SearchResultsModel drawn by a SearchResultDelegate. Choosing one (click, Enter) emits resultChosen. The results
// follow the typing kTypingDelay after the last key. While the history is being indexed, a line
// tells how far it is, and the results are searched again once it is done.
class SearchPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kTypingDelay{200};

    explicit SearchPanel(HomeState &home, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QListView *results() const { return m_results; }
    SearchResultsModel *resultsModel() const { return m_model; }
    // The hits the list shows, in its order.
    const QList<SearchHit> &hits() const { return m_hits; }
    // Searches the field's words now (instead of after the typing delay).
    void searchNow();
    // The field emptied and the results cleared.
    void clear();

    // The rich text of a result's excerpt: the text escaped, each mark drawn on `tint`.
    static QString markedHtml(const SearchHit &hit, const QColor &tint);
    // The address of the peer a message was exchanged with.
    static QString peerAddress(const Message &message);

signals:
    void resultChosen(const QString &peerAddress, qint64 rowId);
    // Escape in the field: the panel is to be closed.
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showHits();
    void showProgress(int percent);
    void choose(const QModelIndex &index);
    QString peerName(const Message &message) const;

    HomeState &m_home;
    QLineEdit *m_field = nullptr;
    QLabel *m_status = nullptr;
    QListView *m_results = nullptr;
    SearchResultsModel *m_model = nullptr;
    QList<SearchHit> m_hits;
    QTimer m_typingTimer;
};

} // namespace ryvo
