<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate as RTL for a language written right to left, LTR otherwise</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrustMark</name>
    <message>
        <source>Encrypted. Not verified yet: compare the verification code to be sure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::DBusNotificationSink</name>
    <message>
        <source>Open the conversation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message numerus="yes">
        <source>%1, %n unread</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Away</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send again</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 allows Mac, Windows, Linux, Android/iPhone to communicate with each other, send messages or files. To use this application:

1, Please download applications from %2.
2, Install them on computer or phone.
3, Run the app and it will discover all supported devices.
4, Tap a device to connect and you can send text or files to that device.
5, App supports drag and drop of a file to send it to other devices.

Notes:
1), Discovering devices works on IGMP multicast, please make sure your firewall allow this application.
2), Drag and drop functionality supports only one file at once.

Any question please contact us: %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
