<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate as RTL for a language written right to left, LTR otherwise</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>TrustMark</name>
    <message>
        <source>Encrypted. Not verified yet: compare the verification code to be sure.</source>
        <translation>Verschlüsselt. Noch nicht überprüft: Vergleichen Sie den Prüfcode, um sicherzugehen.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Verschlüsselt und überprüft: Sie haben den Prüfcode verglichen.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Identität geändert: Es wird nichts gesendet, bis Sie der neuen Identität vertrauen.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Nicht mehr verschlüsselt: Das Gerät bietet jetzt nur eine unverschlüsselte Verbindung an, und es wird nichts gesendet, bis Sie das erlauben.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Nicht verschlüsselt: Sie haben eine unverschlüsselte Verbindung erlaubt.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Verschlüsselt, nicht überprüft</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Verschlüsselt und überprüft</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Identität geändert</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Nicht mehr verschlüsselt</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Nicht verschlüsselt</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>Per Adresse hinzufügen</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>Die IPv4-Adresse eines Geräts, das die Suche nicht findet, zum Beispiel in einem anderen Subnetz. Sie wird jetzt gesucht und immer dann, wenn %1 sucht.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>IPv4-Adresse</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Hinzugefügte Adressen:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Hinzugefügte Adressen</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Die gewählte Adresse nicht mehr suchen (Entf)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>Geben Sie eine IPv4-Adresse wie %1 ein.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>%1 wird gesucht: Das Gerät erscheint in der Liste, sobald es antwortet.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 wird nicht mehr gesucht.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Gesamten Chatverlauf löschen</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Überprüfen…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Zurück zur Geräteliste (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>Die Nachricht konnte nicht im Verlauf gespeichert werden und wurde daher nicht gesendet.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>Das Angebot von %1 konnte nicht im Verlauf gespeichert werden und wurde daher nicht gesendet.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 gehört nicht zu den von hier angebotenen Dateien: Wählen Sie die Datei erneut, um sie anzubieten.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>Nicht gesendet: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>Unverschlüsselt senden?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 hat zuvor sicher kommuniziert und bietet jetzt nur eine unverschlüsselte Verbindung an, daher wurde Ihre Nachricht nicht gesendet. Unverschlüsselt senden? Jeder im Netzwerk könnte sie lesen, und vielleicht empfängt sie gar nicht %1.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>Nicht senden</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Unverschlüsselt senden</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Nicht verschlüsselt: noch nicht über den sicheren Kanal erreicht.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Neu verbinden</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>Gesamten Chatverlauf löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>Nur eine einzelne Datei möglich</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>Datei %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>new message read aloud: who: what</comment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ryvo::DBusNotificationSink</name>
    <message>
        <source>Open the conversation</source>
        <translation>Unterhaltung öffnen</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Zugestellt</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Gesehen</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Nicht zugestellt</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>Aktivieren, um die Nachricht erneut zu senden</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>Wartet auf das Gerät seit %1</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>Abwesend</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>Abwesend: zuletzt gehört um %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n ungelesen</numerusform>
            <numerusform>%n ungelesen</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>abwesend</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the parts of a device row read aloud</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>Android</source>
        <translation>Android</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>iPhone or iPad</source>
        <translation>iPhone oder iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>Computer</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n wartet auf den Versand</numerusform>
            <numerusform>%n warten auf den Versand</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>Das Netzwerk erneut durchsuchen (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Per Adresse hinzufügen… (Strg+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Per Adresse hinzufügen…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Noch kein Gerät gefunden. Ein Gerät in einem anderen Netzwerk lässt sich über seine Adresse hinzufügen.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Keine Netzwerkverbindung: Andere Geräte können nicht gefunden werden.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>Die Gerätesuche konnte nicht starten: Ihr Netzwerkport ist belegt.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>Download-Fortschritt</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Download abbrechen</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>In Downloads speichern</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Die Datei im Download-Ordner speichern, mit Fortschrittsanzeige und Fortsetzen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>Download abbrechen und die unvollständige Datei löschen</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Wird gestartet…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Unterbrochen: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Gespeichert als %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>noch %n s</numerusform>
            <numerusform>noch %n s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>noch %n min</numerusform>
            <numerusform>noch %n min</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>noch %1 h %2 min</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 wurde gespeichert, ist aber nicht mehr in seinem Ordner</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n Datei, %1</numerusform>
            <numerusform>%n Dateien, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>Ihre Nachricht wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>Die Identität von %1 hat sich erneut geändert, während dies angezeigt wurde: Der Code unten ist neu. Vergleichen Sie ihn mit dem Code, den %1 in seinem Dialog „Überprüfen…“ zeigt, bevor Sie ihm vertrauen:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>Die Identität von %1 hat sich geändert: Es wird nichts dorthin gesendet, bis Sie der neuen Identität vertrauen. Vergleichen Sie vorher diesen Code mit dem Code, den %1 in seinem Dialog „Überprüfen…“ zeigt:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Der neuen Identität vertrauen</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 hat zuvor sicher kommuniziert und bietet jetzt nur eine unverschlüsselte Verbindung an: Es wird nichts dorthin gesendet, außer Sie erlauben es.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Unverschlüsselt erlauben</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Prüfcode der neuen Identität %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Eine Datei senden</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>%1 eine Datei anbieten</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Senden (Eingabetaste)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Nachricht an %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>Der MQTT-Broker des Standorts, als mqtts://host:port</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>Die Datei der Stelle, die das Zertifikat des Brokers signiert hat; leer: das Zertifikat wird beim ersten Mal vertraut</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>Das Zertifikat, das der Standort für dieses Gerät ausgestellt hat; leer: das eigene dieses Geräts</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Nur wenn der Broker danach fragt</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>Das Passwort wird nie gespeichert: Geben Sie es nach einem Neustart von RYVO erneut ein</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Vertrauenswürdige Geräte an anderen Standorten über diesen Broker erreichen</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Den Broker nicht mehr verwenden</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>Broker:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>CA-Datei:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Zertifikat:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Standortverbindung: aus</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Standortverbindung: verbinde mit %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Standortverbindung: verbinde mit %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Standortverbindung: verbunden mit %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Standortverbindung: abgelehnt von %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 läuft im Infobereich weiter und empfängt weiterhin Nachrichten. Zum Beenden wählen Sie „Beenden“ im Menü des Symbols oder drücken Sie Strg+Q im Fenster.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Neue Nachricht</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Datei gespeichert</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>nicht überprüft</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Diese Nachricht kam nicht über den sicheren Kanal von der Identität, die dieses Gerät für ihren Absender kennt: Sie stammt möglicherweise nicht von ihm.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Erneut senden</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Alles anzeigen (%n Zeichen)</numerusform>
            <numerusform>Alles anzeigen (%n Zeichen)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Alles kopieren</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>Angebotene Datei %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 herunterladen</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>Abgerufen von %1 um %2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Text kopieren</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Dateinamen kopieren</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>Datei %1</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <comment>who, when: what</comment>
        <translation>%1, %2: %3</translation>
    </message>
    <message>
        <source>%1, %2: %3, %4</source>
        <comment>who, when: what, mark</comment>
        <translation>%1, %2: %3, %4</translation>
    </message>
    <message>
        <source>Cancel sending</source>
        <translation>Senden abbrechen</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>Wird an %1 gesendet: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Alle speichern</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>Dateien: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Dateien: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>über %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Diese Nachricht kam über den Broker der Standortverbindung, versiegelt für dieses Gerät</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Frühere Nachrichten werden geladen…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Neuere Nachrichten werden geladen…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Kein sicherer Kanal</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>Die Identität dieses Geräts für den sicheren Kanal ist nicht verwendbar. Nachrichten und Dateien gehen daher unverschlüsselt, und an Geräte, die zuvor sicher mit ihm kommuniziert haben, wird nichts gesendet.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Identitäten der Geräte nicht geprüft</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>Die für Ihre Geräte gespeicherten Identitäten können nicht gelesen werden, daher wird in dieser Sitzung keine Identität geprüft: Ein zuvor überprüftes Gerät wird nicht wiedererkannt, was es sicher sendet, wird als nicht überprüft markiert, und keine neue Identität wird gespeichert.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 in sozialen Medien</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Ein Messenger für das lokale Netzwerk.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Netzwerkprüfung</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Zurück zu den Einstellungen (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Bericht der Netzwerkprüfung</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Erneut prüfen</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Dateien senden</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 und %n weitere</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>%1 anbieten an:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Anbieten</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>Geräte werden gesucht</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>Weitere Subnetze durchsuchen:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Durchsuchte Adressbereiche</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Hinzuzufügender Adressbereich</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Ein Subnetz als Adresse/Präfix, höchstens /22; seine Geräte werden per Unicast gesucht</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Den gewählten Bereich nicht mehr durchsuchen</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>Die Bereiche konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>Der Bereich wurde nicht hinzugefügt: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>Der Bereich wurde nicht entfernt: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>Nachrichten durchsuchen</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Verlauf wird für die Suche vorbereitet: %1 %</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>Der Verlauf kann nicht durchsucht werden: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Keine Nachricht enthält diese Wörter.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>nicht überprüft</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Diese Nachricht kam nicht über den sicheren Kanal von der Identität, die dieses Gerät für ihren Absender kennt: Sie stammt möglicherweise nicht von ihm.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Zurück zur Geräteliste (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Gerätename:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>Der Name, den andere Geräte sehen; mit Eingabe speichern</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Desktop-Benachrichtigungen für neue Nachrichten anzeigen</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Erscheinen, während das Fenster im Hintergrund ist</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>Der Name wurde nicht gespeichert: %1. Andere Geräte sehen weiterhin den vorherigen Namen.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Adressen mit vertrauten Geräten teilen</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>Geräte in anderen Subnetzen finden einander über Geräte, denen beide vertrauen</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Netzwerkprüfung…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>Was dieses Gerät vom Netzwerk sieht und warum andere Geräte fehlen könnten</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Dieses Gerät</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>Den Text der Nachricht darin zeigen</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Dem Absender mitteilen, wenn ich seine Nachrichten gesehen habe</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Aus: Eine Benachrichtigung nennt nur den Absender</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>Die Benachrichtigungseinstellung wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>Downloads speichern in:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>Den Ordner für Downloads auswählen</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>Der Download-Ordner wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Betrieb</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Im Infobereich weiterlaufen, wenn das Fenster geschlossen wird</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>Dieser Desktop hat keinen Infobereich: Schließen des Fensters beendet das Programm</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>Nachrichten werden weiter empfangen; beenden über das Menü des Symbols oder mit Strg+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>Die Einstellung zum Infobereich wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Bei der Anmeldung im Infobereich starten</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>Schreibt oder entfernt %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>Der Start bei der Anmeldung wurde nicht geändert: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>%1 anzeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n ungelesene Nachricht</numerusform>
            <numerusform>%1: %n ungelesene Nachrichten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Starten Sie das Programm einmal mit --new-identity, um eine neue Identität zu erzeugen (die alte Datei bleibt als identity.pem.old erhalten).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>%1 überprüfen</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Prüfcode</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Fingerabdruck dieses Geräts</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>%1 wurde noch nicht über den sicheren Kanal erreicht, daher gibt es keinen Code zum Vergleichen. Sobald eine Nachricht verschlüsselt dorthin gegangen ist, erscheint hier sein Code.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>Nachrichten mit %1 sind verschlüsselt. Sie haben seine Identität noch nicht überprüft.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Überprüft: Sie haben diesen Code mit %1 verglichen.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>Die Identität von %1 hat sich geändert. Dies ist der Code der neuen Identität: Vergleichen Sie ihn, bevor Sie in der Unterhaltung „Der neuen Identität vertrauen“ wählen.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 hat zuvor sicher kommuniziert und bietet jetzt nur eine unverschlüsselte Verbindung an. Dies ist der Code der Identität, die es hatte.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>Sie haben eine unverschlüsselte Verbindung mit %1 erlaubt. Dies ist der Code der Identität, die es hatte, als es zuletzt sicher kommuniziert hat.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>Dieses Gerät hat keine Identität für den sicheren Kanal, daher gibt es keinen Code zum Vergleichen.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Prüfcode %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Vergleichen Sie diesen Code mit dem, den %1 in seinem eigenen Dialog „Überprüfen…“ zeigt – persönlich oder in einem Anruf, bei dem Sie die Stimme kennen. Zeigen beide dieselben Ziffern, gehen Ihre Nachrichten direkt zwischen Ihren beiden Geräten, ohne jemanden dazwischen. Vergleichen Sie ihn nicht in einer Nachricht, die über RYVO selbst gesendet wird.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>Fingerabdruck der neuen Identität von %1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>Fingerabdruck von %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Als nicht überprüft markieren</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Als überprüft markieren</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Dateien von diesem Gerät automatisch speichern</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>Willkommen bei %1</translation>
    </message>
    <message>
        <source>%1 allows Mac, Windows, Linux, Android/iPhone to communicate with each other, send messages or files. To use this application:

1, Please download applications from %2.
2, Install them on computer or phone.
3, Run the app and it will discover all supported devices.
4, Tap a device to connect and you can send text or files to that device.
5, App supports drag and drop of files and folders to send them to other devices.

Notes:
1), Discovering devices works on IGMP multicast, please make sure your firewall allow this application.
2), Drag and drop takes several files at once; a folder is sent whole to a device whose identity is pinned.

Any question please contact us: %3.</source>
        <translation>Mit %1 können Mac, Windows, Linux, Android/iPhone miteinander kommunizieren und Nachrichten oder Dateien senden. So verwenden Sie die Anwendung:

1. Laden Sie die Anwendungen von %2 herunter.
2. Installieren Sie sie auf Computer oder Telefon.
3. Starten Sie die App, und sie findet alle unterstützten Geräte.
4. Tippen Sie auf ein Gerät, um sich zu verbinden, und Sie können Text oder Dateien an dieses Gerät senden.
5. Die App unterstützt Ziehen und Ablegen von Dateien und Ordnern, um sie an andere Geräte zu senden.

Hinweise:
1) Die Gerätesuche nutzt IGMP-Multicast; bitte stellen Sie sicher, dass Ihre Firewall diese Anwendung zulässt.
2) Ziehen und Ablegen nimmt mehrere Dateien auf einmal an; ein Ordner wird als Ganzes an ein Gerät gesendet, dessen Identität gespeichert ist.

Bei Fragen kontaktieren Sie uns: %3.</translation>
    </message>
</context>
</TS>
