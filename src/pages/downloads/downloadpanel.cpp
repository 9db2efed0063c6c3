/*
 * Shows one offered file and lets the user save, cancel, resume or open it, while the state itself
 * stays in the shared Downloader. The panel keeps the id of the download it follows, and task()
 * reads a fresh view by that id on each call. save() and cancel() act on the Downloader, whose
 * signals come back through onDownloadChanged, and all three lead to refresh(). There m_shown is
 * derived from the view, and the widgets' visibility and texts from m_shown. The menu reads
 * m_shown too, so refresh() has to follow a change of m_id.
 */
#include "pages/downloads/downloadpanel.h"

#include "common/basename.h"
#include "common/sizetext.h"
#include "download/downloader.h"
#include "download/downloadtask.h"
#include "download/offersizeprobe.h"
#include "pages/downloads/downloadactions.h"
#include "pages/style/controls.h"
#include "pages/style/icons.h"
#include "pages/style/pagestyle.h"
#include "pages/style/palettecolours.h"
#include "pages/style/plaintexttooltip.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// This only declares the category, at global scope; its definition has to be at global scope as
// well, or the program does not link.
Q_DECLARE_LOGGING_CATEGORY(lcSavedFiles)

namespace ryvo {

namespace {

// The bar counts in tenths of a percent, so that a large file moves it visibly.
constexpr int kBarSteps = 1000;
// Longer status texts are cut to this many lines; the tooltip carries the whole text.
constexpr int kStatusLines = 2;

QFont smallFont(const QWidget *widget)
{
    return scaledFont(widget->font(), 0.85);
}

// The object name is the handle for finding the button from outside, so it stays fixed, while the
// text is translated and refresh() may replace it.
QPushButton *textButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleName(text);
    button->setFlat(true);
    button->setFont(smallFont(parent));
    button->setCursor(Qt::PointingHandCursor);
    // Reached from the keyboard through the entry's menu, which offers the same actions.
    button->setFocusPolicy(Qt::NoFocus);
    // Drawn as links, flush with the status line above them, in the link colour of the palette's
    // kind; hover underlines.
    style::followPalette(button, [button] {
        // The colour is written into the style sheet as a fixed value, so the whole sheet has to
        // be built again for each new palette.
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; margin: 0; padding: 2px 12px 2px 0; text-align: left; color: %1; }"
                           "QPushButton:hover { text-decoration: underline; }")
                .arg(style::pick(button->palette(), style::kLinkColour).name()));
    });
    return button;
}

} // namespace

// The widgets are all created here once; refresh() later only shows, hides and relabels them. The
// peer address and offered name together identify the file and never change, and `actions` is kept
// by reference, so it has to outlive the panel.
DownloadPanel::DownloadPanel(DownloadActions &actions, QString peerAddress, QString offeredName, int width,
                             QWidget *parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_peerAddress(std::move(peerAddress))
    , m_offeredName(std::move(offeredName))
    , m_width(width)
{
    setObjectName(QStringLiteral("downloadPanel"));
    setFixedWidth(m_width);
    // The panel stays at least as tall as the file icon even when most of its widgets are hidden.
    setMinimumHeight(style::kFileIconSize);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("downloadProgress"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(style::kDownloadBarHeight);
    m_bar->setRange(0, kBarSteps);
    m_bar->setAccessibleName(tr("Download progress"));

    m_cancel = iconButton(materialIcon(QStringLiteral("close")), 16, tr("Cancel download"), this);
    m_cancel->setObjectName(QStringLiteral("cancelDownloadButton"));
    m_cancel->setFixedSize(style::kDownloadCancelSize, style::kDownloadCancelSize);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QToolButton::clicked, this, &DownloadPanel::cancel);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("downloadStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(smallFont(this));
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_save = new QPushButton(tr("Save to Downloads"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setAccessibleName(m_save->text());
    m_save->setFont(smallFont(this));
    m_save->setIcon(materialIcon(QStringLiteral("file_download")));
    m_save->setIconSize(QSize(16, 16));
    m_save->setFocusPolicy(Qt::NoFocus);
    m_save->setAutoDefault(false);
    m_save->setToolTip(tr("Save the file into the download folder, with progress and resume"));
    connect(m_save, &QPushButton::clicked, this, &DownloadPanel::save);
    m_retry = textButton(QStringLiteral("retryButton"), tr("Try again"), this);
    // Trying again and resuming are the same request as a first save, so both buttons share one
    // slot.
    connect(m_retry, &QPushButton::clicked, this, &DownloadPanel::save);
    m_open = textButton(QStringLiteral("openButton"), tr("Open"), this);
    connect(m_open, &QPushButton::clicked, this, &DownloadPanel::openFile);
    m_showInFolder = textButton(QStringLiteral("showInFolderButton"), tr("Show in folder"), this);
    connect(m_showInFolder, &QPushButton::clicked, this, &DownloadPanel::showInFolder);

    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(4);
    barRow->addWidget(m_bar, 1, Qt::AlignVCenter);
    barRow->addWidget(m_cancel, 0, Qt::AlignVCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_save);
    buttons->addWidget(m_retry);
    buttons->addWidget(m_open);
    buttons->addWidget(m_showInFolder);
    buttons->addStretch(1);
    // Centred on the file icon beside it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // This stretch and the one at the end share the spare height equally, which keeps the visible
    // rows in the middle however many are hidden.
    column->addStretch(1);
    column->addLayout(barRow);
    column->addWidget(m_status);
    column->addLayout(buttons);
    column->addStretch(1);

    // Only the interval is set here; refresh() starts and stops the ticker with the shown state.
    m_ticker.setInterval(kTickInterval);
    connect(&m_ticker, &QTimer::timeout, this, &DownloadPanel::refresh);

    Downloader &downloader = m_actions.downloader();
    // The Downloader serves every entry, so these signals also arrive for other files;
    // onDownloadChanged sorts them out by id, peer and name.
    connect(&downloader, &Downloader::started, this, &DownloadPanel::onDownloadChanged);
    connect(&downloader, &Downloader::progressed, this, [this](int id) { onDownloadChanged(id); });
    connect(&downloader, &Downloader::finished, this, [this](int id) { onDownloadChanged(id); });
    connect(&downloader, &Downloader::failed, this, [this](int id) { onDownloadChanged(id); });
    connect(&downloader, &Downloader::restored, this, &DownloadPanel::onDownloadChanged);
    // Picks up a download that began before this panel existed. The last match wins, whereas
    // onDownloadChanged takes the higher id as the newer one; the two agree as long as views()
    // lists ids in rising order.
    for (const DownloadView &existing : downloader.views()) {
        if (existing.peerAddress() == m_peerAddress && existing.offeredName() == m_offeredName)
            m_id = existing.id();
    }
    OfferSizeProbe &sizes = m_actions.sizes();
    connect(&sizes, &OfferSizeProbe::sizeKnown, this, [this](const QString &peer, const QString &name) {
        if (peer == m_peerAddress && name == m_offeredName)
            refresh();
    });
    // Asked after connecting, so that an answer arriving during the call still reaches the panel.
    sizes.ask(m_peerAddress, m_offeredName);
    // Drawn anew when the palette changes, so the error's red follows it.
    style::followPalette(this, [this] { refresh(); });
}

int DownloadPanel::downloadId() const
{
    // m_id survives a cancellation, so the shown state decides: a cancelled download counts as
    // none although its id is still held.
    return m_shown == Shown::Nothing ? 0 : m_id;
}

std::optional<DownloadView> DownloadPanel::task() const
{
    // Zero is the mark for no download, so the Downloader is not asked about it.
    return m_id > 0 ? m_actions.downloader().view(m_id) : std::nullopt;
}

// Moves the panel to a newer download of the same file, then redraws. With download 7 shown, a
// signal for 5 is ignored even if it is the same file, while one for 9 with the same peer and name
// takes over.
void DownloadPanel::onDownloadChanged(int id)
{
    if (id != m_id) {
        // A newer download of the same file, started here or from another entry of the same
        // offer, takes over what this panel shows.
        const std::optional<DownloadView> other = m_actions.downloader().view(id);
        // The id is compared as well as the file, because a late signal of an older download must
        // not replace the newer one. With m_id still 0, any positive id of this file is accepted.
        if (!other || id < m_id || other->peerAddress() != m_peerAddress || other->offeredName() != m_offeredName)
            return;
        m_id = id;
    }
    refresh();
}

void DownloadPanel::save()
{
    // The returned id replaces the old one at once, so the panel follows the right download
    // without waiting for a signal.
    m_id = m_actions.downloader().download(m_peerAddress, m_offeredName);
    refresh();
}

void DownloadPanel::cancel()
{
    if (m_id > 0)
        m_actions.downloader().cancel(m_id);
    refresh();
}

void DownloadPanel::openFile()
{
    // The view is read again at the click, since the file may have been moved or deleted after the
    // buttons were last drawn; in that case nothing is opened.
    if (const std::optional<DownloadView> saved = task(); saved && saved->state() == DownloadTask::State::Done && !saved->fileMissing())
        m_actions.open(saved->path());
}

void DownloadPanel::showInFolder()
{
    if (const std::optional<DownloadView> saved = task(); saved && saved->state() == DownloadTask::State::Done && !saved->fileMissing())
        m_actions.showInFolder(saved->path());
}

// Goes by m_shown, so the answer is that of the last refresh(), which itself calls this only after
// setting m_shown.
bool DownloadPanel::canTryAgain() const
{
    const std::optional<DownloadView> shownTask = task();
    if (m_shown == Shown::Interrupted)
        return true;
    // The peer no longer has the file: asking again gets the same answer. Everything else (a
    // network failure, a file not offered to this device yet) may succeed another time.
    return m_shown == Shown::Failed && shownTask && shownTask->refusedStatus() != 404;
}

QMenu *DownloadPanel::showMenu(const QPoint &globalPosition)
{
    // Leaves before the menu is created, so the caller gets null instead of an empty popup.
    if (m_shown == Shown::Failed && !canTryAgain())
        return nullptr;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("downloadMenu"));
    // Each call makes a new menu; without this attribute closed menus would pile up as children
    // until the panel is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    switch (m_shown) {
    case Shown::Running:
        menu->addAction(tr("Cancel download"), this, &DownloadPanel::cancel);
        break;
    case Shown::Interrupted:
        menu->addAction(tr("Resume"), this, &DownloadPanel::save);
        menu->addAction(tr("Cancel download"), this, &DownloadPanel::cancel);
        break;
    case Shown::Failed:
        menu->addAction(tr("Try again"), this, &DownloadPanel::save);
        break;
    case Shown::Done:
        if (!task()->fileMissing()) {
            menu->addAction(tr("Open"), this, &DownloadPanel::openFile);
            menu->addAction(tr("Show in folder"), this, &DownloadPanel::showInFolder);
            menu->addSeparator();
        }
        // Offered even when the saved file is still there, unlike the button, which is hidden
        // then: the menu is the way to save a second time.
        menu->addAction(tr("Save to Downloads"), this, &DownloadPanel::save);
        break;
    case Shown::Nothing:
        menu->addAction(tr("Save to Downloads"), this, &DownloadPanel::save);
        break;
    }
    // popup() returns at once, so the caller receives the menu while it is still open, and must
    // not keep the pointer past its closing.
    menu->popup(globalPosition);
    return menu;
}

void DownloadPanel::setStatus(const QString &text, bool error)
{
    // The panel's palette tells the kind: the label's may not have followed a change yet.
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, error ? style::pick(QWidget::palette(), style::kErrorTextColour)
                                                 : QWidget::palette().color(QPalette::WindowText));
    m_status->setPalette(palette);
    // The text is cut for the panel's fixed width rather than the label's current one, which need
    // not be laid out yet.
    m_status->setText(elidedLines(text, m_status->font(), m_width, kStatusLines));
    m_status->setToolTip(text.isEmpty() ? QString() : plainTextToolTip(text));
    // An empty label is hidden so that it takes no row and no spacing in the column.
    m_status->setVisible(!text.isEmpty());
}

// Redraws everything from the current view, without relying on what was shown before, so it can be
// called at any time and repeatedly. The order matters: m_shown is settled first, because
// canTryAgain() and all the visibility rules below read it.
void DownloadPanel::refresh()
{
    const std::optional<DownloadView> shownTask = task();
    using State = DownloadTask::State;
    // A missing task is treated like a cancelled one: both end as Shown::Nothing, which offers a
    // fresh save. Past that point the other states imply that shownTask holds a value.
    const State state = shownTask ? shownTask->state() : State::Cancelled;
    // A new download is Interrupted with nothing said until its first transfer begins, just
    // after it was asked for.
    const bool starting = shownTask && state == State::Interrupted && shownTask->error().isEmpty();
    if (!shownTask || state == State::Cancelled)
        m_shown = Shown::Nothing;
    else if (state == State::Running || starting)
        m_shown = Shown::Running;
    else if (state == State::Interrupted)
        m_shown = Shown::Interrupted;
    else if (state == State::Failed)
        m_shown = Shown::Failed;
    else
        m_shown = Shown::Done;

    // Started only when idle: start() on a running timer begins its interval anew, so progress
    // signals closer together than a second would keep putting the tick off.
    if (m_shown == Shown::Running && !m_ticker.isActive())
        m_ticker.start();
    else if (m_shown != Shown::Running)
        m_ticker.stop();
    const bool withBar = m_shown == Shown::Running || m_shown == Shown::Interrupted;
    m_bar->setVisible(withBar);
    m_cancel->setVisible(withBar);
    // A partial file is kept: asking again goes on from it.
    const QString retryText = m_shown == Shown::Interrupted ? tr("Resume") : tr("Try again");
    m_retry->setText(retryText);
    m_retry->setAccessibleName(retryText);
    m_retry->setVisible(canTryAgain());
    const bool fileThere = m_shown == Shown::Done && !shownTask->fileMissing();
    // A saved file that has vanished gets the save button back, beside the message that it is
    // gone.
    m_save->setVisible(m_shown == Shown::Nothing || (m_shown == Shown::Done && !fileThere));
    m_open->setVisible(fileThere);
    m_showInFolder->setVisible(fileThere);
    // What the entry offers, for whoever follows the window from outside (the desktop tests).
    QStringList offered;
    for (const QPushButton *button : {m_save, m_retry, m_open, m_showInFolder}) {
        // isHidden() reflects the setVisible() calls above; isVisible() would be false for every
        // button while the panel or its window is not on screen.
        if (!button->isHidden())
            offered.append(button->text());
    }
    // refresh() runs at least every second during a download, so a line is written only when the
    // set of actions changes. The remembered text starts empty, so a first draw that offers
    // nothing is not logged.
    if (const QString actions = offered.join(QStringLiteral(", ")); actions != m_loggedActions) {
        m_loggedActions = actions;
        qCDebug(lcSavedFiles).noquote() << "the entry of" << m_offeredName << "from" << m_peerAddress << "offers"
                                        << (actions.isEmpty() ? QStringLiteral("nothing") : actions);
    }
    m_cancel->setToolTip(m_shown == Shown::Interrupted ? tr("Cancel download and delete the partial file")
                                                       : tr("Cancel download"));

    switch (m_shown) {
    case Shown::Nothing: {
        // What the peer said of the file's size; nothing while it has not (or does not say).
        const std::optional<qint64> size = m_actions.sizes().size(m_peerAddress, m_offeredName);
        // A folder's: how many files it holds, and their size together.
        const std::optional<int> files = m_actions.sizes().fileCount(m_peerAddress, m_offeredName);
        // An unknown size gives an empty text, which hides the label; a file count is used only
        // together with a known size.
        setStatus(!size ? QString() : files ? tr("%n file(s), %1", nullptr, *files).arg(sizeText(*size)) : sizeText(*size),
                  false);
        break;
    }
    case Shown::Running:
    case Shown::Interrupted: {
        const qint64 total = shownTask->total();
        const qint64 received = shownTask->received();
        if (total > 0) {
            // Set each time, because the range may still be the (0, 0) of the moving bar from
            // before the size was known.
            m_bar->setRange(0, kBarSteps);
            // Scaled to steps in floating point, since byte counts of large files do not fit the
            // bar's int values: 1.5 GB of 6 GB gives 250 of 1000.
            m_bar->setValue(int(double(received) * kBarSteps / double(total)));
        } else if (m_shown == Shown::Running) {
            // Size not known yet: the bar moves without a value.
            m_bar->setRange(0, 0);
        } else {
            // An interrupted download of unknown size gets an empty bar, as a moving one would
            // suggest that bytes are still coming.
            m_bar->setRange(0, kBarSteps);
            m_bar->setValue(0);
        }
        if (m_shown == Shown::Running) {
            // A negative total means that the size is unknown; a total of 0 goes on to
            // progressText, which guards its division.
            setStatus(total < 0 ? tr("Starting…")
                                : progressText(received, total, shownTask->bytesPerSecond()),
                      false);
            m_bar->setToolTip(total < 0 ? QString()
                                        : tr("%1 of %2").arg(sizeText(received),
                                                                         sizeText(total)));
        } else {
            // The error is never empty here: Interrupted without an error was counted as Running
            // above.
            setStatus(tr("Interrupted: %1").arg(shownTask->error()), true);
        }
        break;
    }
    case Shown::Failed:
        setStatus(tr("Failed: %1").arg(shownTask->error()), true);
        break;
    case Shown::Done:
        if (shownTask->fileMissing())
            setStatus(tr("%1 was saved, but is no longer in its folder").arg(baseName(shownTask->path())), true);
        else
            setStatus(tr("Saved as %1").arg(baseName(shownTask->path())), false);
        break;
    }
}

// Joins percentage, speed and time left. For 300 of 1000 bytes at 100 bytes per second these are
// 30%, that speed and 700 / 100 = 7 s left. Below one byte per second only the percentage remains,
// which also keeps the division below from a zero speed.
QString DownloadPanel::progressText(qint64 received, qint64 total, double bytesPerSecond)
{
    // Integer division rounds down, so 999 of 1000 bytes is 99% and 100% appears only when
    // everything has arrived.
    const int percent = total > 0 ? int(received * 100 / total) : 0;
    QStringList parts{tr("%1%").arg(percent)};
    if (bytesPerSecond >= 1) {
        parts.append(tr("%1/s").arg(sizeText(qint64(bytesPerSecond))));
        // Rounded up, so that a remaining fraction of a second does not read as 0 s left.
        parts.append(timeLeftText(qint64(std::ceil(double(total - received) / bytesPerSecond))));
    }
    return parts.join(QStringLiteral(" · "));
}

QString DownloadPanel::timeLeftText(qint64 seconds)
{
    if (seconds < 60)
        return tr("%n s left", nullptr, int(seconds));
    // Minutes are rounded up too: 61 s gives 2 min. From 3541 s on the result is 60 or more and
    // the hour form takes over, so 3541 s reads 1 h 0 min and 5400 s reads 1 h 30 min.
    const qint64 minutes = (seconds + 59) / 60;
    if (minutes < 60)
        return tr("%n min left", nullptr, int(minutes));
    return tr("%1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

} // namespace ryvo
