/*
 * Builds the form for the site link and passes its input on to LinkService. The widget keeps no
 * link state of its own: showState() reads it from the service at the end of construction, on each
 * stateChanged and after each button action. An error that turnOn() or turnOff() returns goes into
 * the message line at the bottom, while the reason the service gives for its state goes into the
 * state line at the top.
 */
#include "pages/settings/linkeditor.h"

#include "shell/linkservice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ryvo {

namespace {

// The parent owns the field; the pointer returned is only for use.
QLineEdit *field(const QString &name, const QString &toolTip, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(toolTip);
    edit->setClearButtonEnabled(true);
    return edit;
}

} // namespace

LinkEditor::LinkEditor(LinkService &link, QWidget *parent)
    : QWidget(parent)
    , m_link(link)
{
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("linkStateLabel"));
    // The broker's address and the service's reason are put into this text. As plain text they are
    // not read as markup, which QLabel would otherwise do with text that looks like it.
    m_state->setTextFormat(Qt::PlainText);
    // The fields are created in the order of the form's rows, because Qt's default tab order
    // follows creation.
    m_broker = field(QStringLiteral("linkBrokerField"), tr("The site's MQTT broker, as mqtts://host:port"), this);
    m_ca = field(QStringLiteral("linkCaField"),
                 tr("The file of the authority that signed the broker's certificate; empty: the certificate is trusted the first time"),
                 this);
    m_certificate = field(QStringLiteral("linkCertificateField"),
                          tr("The certificate the site issued for this device; empty: this device's own"), this);
    m_user = field(QStringLiteral("linkUserField"), tr("Only if the broker asks for one"), this);
    m_password = field(QStringLiteral("linkPasswordField"), tr("The password is never saved: enter it again after RYVO restarts"),
                       this);
    m_password->setEchoMode(QLineEdit::Password);

    const Preferences::Link &settings = m_link.settings();
    // Fills the fields from the service's settings, all but the password, which starts empty.
    m_broker->setText(settings.broker);
    m_ca->setText(settings.caFile);
    m_certificate->setText(settings.certificateFile);
    m_user->setText(settings.userName);

    m_connect = new QPushButton(tr("Connect"), this);
    m_connect->setObjectName(QStringLiteral("linkConnectButton"));
    m_connect->setToolTip(tr("Reach trusted devices on other sites through this broker"));
    m_off = new QPushButton(tr("Turn off"), this);
    m_off->setObjectName(QStringLiteral("linkOffButton"));
    m_off->setToolTip(tr("Stop using the broker"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("linkMessageLabel"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->hide();
    connect(m_connect, &QPushButton::clicked, this, &LinkEditor::connectLink);
    // Of the fields, only the broker's connects on Enter.
    connect(m_broker, &QLineEdit::returnPressed, this, &LinkEditor::connectLink);
    connect(m_off, &QPushButton::clicked, this, &LinkEditor::turnOff);
    // The service is held by reference and has to outlive this widget.
    connect(&m_link, &LinkService::stateChanged, this, &LinkEditor::showState);

    // Each label above its field: the page is as narrow as a phone, and a longer language fits.
    auto *form = new QVBoxLayout;
    form->setSpacing(2);
    const std::pair<QString, QLineEdit *> rows[] = {{tr("Broker:"), m_broker},
                                                    {tr("CA file:"), m_ca},
                                                    {tr("Certificate:"), m_certificate},
                                                    {tr("User name:"), m_user},
                                                    {tr("Password:"), m_password}};
    for (const auto &[text, edit] : rows) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(edit);
        // Keeps a label from being squeezed below its full height when the page is short.
        label->setMinimumHeight(label->sizeHint().height());
        form->addWidget(label);
        form->addWidget(edit);
    }
    // One above the other: side by side they are wider than a phone's column in longer languages.
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_connect, 0, Qt::AlignLeading);
    buttons->addWidget(m_off, 0, Qt::AlignLeading);
    // As wide as the section the others make: its fields and the state's line follow that width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // This label does not wrap, so a long address or reason is cut at the edge rather than making
    // the page wider.
    m_state->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_state);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_message);
    // Comes last because it writes to m_state and m_off, which have to exist by then.
    showState();
}

void LinkEditor::showState()
{
    const QString reason = m_link.reason();
    QString text;
    // There is no default case: a state added to the enum without a case here would leave the line
    // empty.
    switch (m_link.state()) {
    case LinkService::State::Off:
        text = tr("Site link: off");
        break;
    case LinkService::State::Connecting:
        text = reason.isEmpty() ? tr("Site link: connecting to %1").arg(m_link.broker())
                                : tr("Site link: connecting to %1 (%2)").arg(m_link.broker(), reason);
        break;
    case LinkService::State::Connected:
        text = tr("Site link: connected to %1").arg(m_link.broker());
        break;
    case LinkService::State::Refused:
        // Both values go into one arg() call. In two calls, a "%2" inside the broker's text would
        // be taken for the place of the reason.
        text = tr("Site link: refused by %1 (%2)").arg(m_link.broker(), reason);
        break;
    }
    m_state->setText(text);
    // The link can be turned off in every state but Off, so also while it is connecting or after
    // it was refused.
    m_off->setEnabled(m_link.state() != LinkService::State::Off);
}

// Hands the fields' text to the service, which decides whether it will do. Spaces around the other
// values are trimmed, as they easily come along when pasting; the password goes as typed, since a
// space may belong to it. A start that succeeds hides the error of an earlier try.
void LinkEditor::connectLink()
{
    const Result<void> started = m_link.turnOn(m_broker->text().trimmed(), m_ca->text().trimmed(),
                                               m_certificate->text().trimmed(), m_user->text().trimmed(),
                                               m_password->text());
    m_message->setVisible(!started);
    if (!started)
        m_message->setText(started.error());
    // Called directly as well, so that the line is right even where the call emitted no
    // stateChanged.
    showState();
}

// Leaves the fields as they are, so connectLink() can be used again with the same values.
void LinkEditor::turnOff()
{
    const Result<void> stopped = m_link.turnOff();
    m_message->setVisible(!stopped);
    if (!stopped)
        m_message->setText(stopped.error());
    showState();
}

} // namespace ryvo
