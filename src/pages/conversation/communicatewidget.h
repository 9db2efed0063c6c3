#pragma once

#include "common/result.h"
#include "pages/conversation/inputrow.h"
#include "shell/deviceinfo.h"
#include "shell/messagesender.h"
#include "store/message.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QStackedLayout;
class QToolButton;

namespace ryvo {

class Announcer;

class AppBar;
class Conversation;
class ConversationModel;
class DownloadActions;
class HomeState;
class IdentityWarning;
class InputRow;
class MessageListView;
class WelcomeView;

// The conversation page (CommunicateWidget with the state of CommunicateState). On desktops it
// is one long-lived pane that shows the welcome view until a peer is chosen (upDateConnect); on
// phones it is a page of its own for the peer it was created with. It owns one Conversation of
// the core, which opens each peer the page shows in turn and whose sending steps the page calls;
// the page adds only what is its own: the list, the field and the dialogs.
//
// The list shows the rows of the page's ConversationModel; every change of them adds 1 to
// changeCounter. The model holds a window of the stored conversation: at first its newest
// kHistoryPageSize messages; scrolled to its top, the page before them, until the first message;
// opened at a search result (showMessage), the messages around that one, with the older and the
// newer pages loaded as the list is scrolled to either end, and the rows far from them dropped.
// Messages sent or received are added at the end while the window reaches the newest stored
// message; a sent message's delivery shows on its row, found by its id. The window is read again
// kReloadDelay after every layout of the message area (a peer chosen, a resize, the page shown),
// for whichever peer is open when the reload runs; the list then jumps to its end only if it
// showed its end before.
class CommunicateWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kReloadDelay{400};
    static constexpr std::chrono::milliseconds kJumpAfterReload{400};
    static constexpr std::chrono::milliseconds kJumpAfterNewEntry{500};
    // How many older and newer messages are shown around one opened from a search.
    static constexpr int kAroundFound = 50;

    // device: the peer on phones; std::nullopt on desktops.
    CommunicateWidget(HomeState &home, std::optional<DeviceInfo> device, QWidget *parent = nullptr);
    ~CommunicateWidget() override;

    // Desktops: the user chose a peer (also the one already open).
    void upDateConnect(const DeviceInfo &peer);
    // Every received message; only the open peer's are shown.
    void upDateMessage(const Message &message);

    // The messages the list shows, oldest first.
    QList<Message> messages() const;
    ConversationModel *model() const { return m_model; }
    int changeCounter() const { return m_changeCounter; }
    DeviceInfo device() const;
    QString version() const { return m_version; }
    Conversation &conversation() { return *m_conversation; }
    MessageListView *messageList() const { return m_list; }
    // Where a new message of the open peer is told to a screen reader.
    Announcer *announcer() const { return m_announcer; }
    // The conversation's controls in the order Tab visits them: list, field, file button, bin.
    QList<QWidget *> tabStops() const;
    InputRow *inputRow() const { return m_input; }
    void setFileChooser(InputRow::FileChooser chooser);
    // A peer's files can be saved into the download folder (null: only the download button).
    void setDownloadActions(DownloadActions *downloads);

    // Send to the open peer. A text too long for a peer is refused at once, in plain words, and
    // stays in the field. Without a connection one is made first (Conversation::whenConnected),
    // so the message or the failure dialog shows later; a send superseded meanwhile (another
    // peer chosen, the page closed) shows nothing.
    void sendText(const QString &text);
    // How the person named the file: a dropped item that is not a regular file is refused with
    // the drop's own dialog; any other path the core refuses, with the core's reason.
    enum class FileSource { Chooser, Drop };
    void sendFile(const QString &path, FileSource source = FileSource::Chooser);
    // Several files chosen, dropped or pasted at once: each is its own offer, in the given order.
    // All are checked before the first goes out, so a batch with one path that cannot be offered
    // sends nothing; a failure on the way (the connection lost, the store refusing) stops the
    // offers after it, with that failure's dialog.
    void sendFiles(const QStringList &paths, FileSource source = FileSource::Chooser);
    // "Send again" on an entry given up: the same text, or the same file offered again, as a new
    // message.
    void sendAgain(const Message &message);
    void getDBMessages();
    // Opens the conversation at the stored message `rowId` (a search result): the messages around
    // it, that one marked and in the middle of the list. False when it is not a message of the
    // open peer (deleted meanwhile); the newest messages are shown then.
    bool showMessage(qint64 rowId);
    // The run of stored messages the list holds reaches the first / the newest stored message.
    bool reachesStart() const;
    bool reachesEnd() const;
    // The page before the first message shown, and the page after the last while the newest are
    // not shown; what scrolling to either end of the list does, the indicator shown meanwhile.
    void loadOlder();
    void loadNewer();

    void showConnectFailedDialog();
    void showDeleteDialog();
    void showDragErrorDialog();
    // "Verify…" of the header's menu: the verification code with the open peer (VerifyDialog).
    void showVerifyDialog();
    // The warning above the list while the open peer's identity changed or it stopped speaking
    // securely; hidden otherwise.
    IdentityWarning *identityWarning() const { return m_identityWarning; }
    // The header's menu (desktops: beside the bin; phones: in the top bar).
    QMenu *headerMenu() const { return m_headerMenu; }

signals:
    // Phones: the top bar's back button was pressed; the home page closes the page.
    void backRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTalkWidget(bool phone);
    void build();
    void getVersion();
    void changed();
    // The clock on the own entries that wait for the open peer, as its outbox holds them.
    void showWaiting();
    void showSeen();
    // Reports the open peer's messages seen when the person can see them.
    void reportShown();
    void scheduleJump(std::chrono::milliseconds delay);
    void scheduleReload();
    // fromField: the text is the field's, which is cleared once it was sent.
    void sendTextFrom(const QString &text, bool fromField);
    // Sends, and shows the outcome once the store returned.
    void showSentText(const QString &text, bool fromField);
    void showTextOutcome(const MessageSender::Result &result, const QString &text, bool fromField);
    void showSent(const Message &message);
    // Which of our offers to the open peer it fetched, from the history.
    void loadFetchedOffers();
    // Forgets which part of the conversation is loaded, as when another peer is opened.
    void resetRun();
    // Says why a read of the history failed, when it did.
    static bool logged(const Result<void> &read, const char *what);
    // The newest page of the open conversation in place of what is shown.
    bool loadNewest();
    void requestPage(bool older);
    // Offers paths[index] and, once it went out, the rest of the batch.
    void showSentFile(const QStringList &paths, qsizetype index, FileSource source);
    // Whether the offer went out; when not, the failure was shown and the rest of a batch waits.
    bool showFileOutcome(const MessageSender::Result &result, const QStringList &paths, qsizetype index,
                         FileSource source);
    void showOfferRefused(const MessageSender::Result &refusal, FileSource source);
    // A send refused for the peer's identity: nothing was stored, the text stays in the field.
    // A downgraded peer: the person is asked whether to send unencrypted, and `resend` runs
    // once that is allowed; otherwise the reason is shown.
    void showIdentityRefusal(const MessageSender::Result &refusal, std::function<void()> resend);
    // The header's mark and menu say what the open peer's identity is now.
    void showTrust();
    // A dialog with one line of text and OK.
    void showNotice(const QString &name, const QString &text);

    HomeState &m_home;
    std::unique_ptr<Conversation> m_conversation;
    bool m_phone;
    int m_changeCounter = 0;
    ConversationModel *m_model = nullptr;
    QString m_version;

    QStackedLayout *m_stack = nullptr;
    WelcomeView *m_welcome = nullptr;
    QWidget *m_talk = nullptr;
    QLabel *m_peerName = nullptr;
    QLabel *m_trustMark = nullptr;
    QWidget *m_deleteButton = nullptr;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_headerMenu = nullptr;
    QAction *m_trustState = nullptr; // the menu's first line: what the peer's identity is
    IdentityWarning *m_identityWarning = nullptr;
    bool m_warningShown = false;
    AppBar *m_topBar = nullptr;
    MessageListView *m_list = nullptr;
    Announcer *m_announcer = nullptr;
    InputRow *m_input = nullptr;
    QTimer m_reloadTimer;
    QTimer m_jumpTimer;

    quint64 m_run = 0; // counts resetRun(): a page load requested before it is dropped
};

} // namespace ryvo
