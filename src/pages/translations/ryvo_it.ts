<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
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
        <translation>Cifrato. Non ancora verificato: confronta il codice di verifica per esserne certo.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Cifrato e verificato: hai confrontato il codice di verifica.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Identità cambiata: non viene inviato nulla finché non ti fidi della nuova identità.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Non più cifrato: ora offre solo una connessione non cifrata e non viene inviato nulla finché non lo consenti.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Non cifrato: hai consentito una connessione non cifrata.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Cifrato, non verificato</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Cifrato e verificato</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Identità cambiata</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Non più cifrato</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Non cifrato</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>Aggiungi per indirizzo</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>L’indirizzo IPv4 di un dispositivo che la ricerca non trova, per esempio in un’altra sottorete. Viene cercato ora e ogni volta che %1 esegue una ricerca.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>Indirizzo IPv4</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Indirizzi aggiunti:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Indirizzi aggiunti</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Dimentica</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Smetti di cercare l’indirizzo scelto (Canc)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>Inserisci un indirizzo IPv4 come %1.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>Ricerca di %1: il dispositivo compare nell’elenco quando risponde.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 non viene più cercato.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Elimina tutta la cronologia della chat</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Verifica…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Torna all’elenco dei dispositivi (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>Non è stato possibile salvare il messaggio nella cronologia, quindi non è stato inviato.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>Non è stato possibile salvare l’offerta di %1 nella cronologia, quindi non è stata inviata.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 non è tra i file offerti da qui: sceglilo di nuovo per offrirlo.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>Non inviato: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>Inviare senza cifratura?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 prima comunicava in modo sicuro e ora offre solo una connessione non cifrata, quindi il tuo messaggio non è stato inviato. Inviarlo senza cifratura? Chiunque sulla rete potrebbe leggerlo, e potrebbe non essere %1 a riceverlo.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>Non inviare</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Invia senza cifratura</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Non cifrato: non ancora raggiunto tramite il canale sicuro.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Riconnetti</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>Eliminare tutta la cronologia della chat?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>È supportato un solo file</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>file %1</translation>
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
        <translation>Apri la conversazione</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Inviato</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Consegnato</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Visto</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Non consegnato</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>Attiva per inviare di nuovo il messaggio</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>In attesa del dispositivo dal %1</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>Assente</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>Assente: ultimo segnale alle %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n non letto</numerusform>
            <numerusform>%n non letti</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>assente</translation>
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
        <translation>iPhone o iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>computer</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n in attesa di invio</numerusform>
            <numerusform>%n in attesa di invio</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>Dispositivi</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>Cerca di nuovo nella rete (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Aggiungi per indirizzo… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Aggiungi per indirizzo…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Nessun dispositivo ancora trovato. Uno su un’altra rete può essere aggiunto tramite il suo indirizzo.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Nessuna connessione di rete: impossibile trovare altri dispositivi.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>Impossibile avviare la ricerca dei dispositivi: la sua porta di rete è in uso.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>Avanzamento del download</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Annulla il download</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>Salva in Download</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Salva il file nella cartella dei download, con avanzamento e ripresa</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Mostra nella cartella</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>Annulla il download ed elimina il file parziale</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Avvio…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 di %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Interrotto: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Non riuscito: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Salvato come %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>%n s rimanente</numerusform>
            <numerusform>%n s rimanenti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>%n min rimanente</numerusform>
            <numerusform>%n min rimanenti</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>%1 h %2 min rimanenti</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Riprendi</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 è stato salvato, ma non è più nella sua cartella</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n file, %1</numerusform>
            <numerusform>%n file, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>Il tuo messaggio non è stato inviato.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>L’identità di %1 è cambiata di nuovo mentre veniva mostrato questo: il codice qui sotto è nuovo. Confrontalo con quello che %1 mostra nella sua finestra «Verifica…» prima di fidarti:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>L’identità di %1 è cambiata: non gli viene inviato nulla finché non ti fidi della nuova identità. Prima di farlo, confronta questo codice con quello che %1 mostra nella sua finestra «Verifica…»:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Fidati della nuova identità</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 prima comunicava in modo sicuro e ora offre solo una connessione non cifrata: non gli viene inviato nulla a meno che tu non lo consenta.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Consenti senza cifratura</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Codice di verifica della nuova identità %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Messaggio</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Invia un file</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>Offri un file a %1</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Invia (Invio)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Messaggio a %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>Il broker MQTT del sito, come mqtts://host:porta</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>Il file dell'autorità che ha firmato il certificato del broker; vuoto: il certificato è accettato la prima volta</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>Il certificato che il sito ha emesso per questo dispositivo; vuoto: quello di questo dispositivo</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Solo se il broker ne chiede uno</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>La password non viene mai salvata: inseriscila di nuovo dopo il riavvio di RYVO</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Raggiungi i dispositivi fidati di altre sedi tramite questo broker</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Disattiva</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Smetti di usare il broker</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>Broker:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>File CA:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificato:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Nome utente:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Collegamento di sede: disattivato</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Collegamento di sede: connessione a %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Collegamento di sede: connessione a %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Collegamento di sede: connesso a %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Collegamento di sede: rifiutato da %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 resta attivo nell’area di notifica e continua a ricevere messaggi. Per uscire, scegli Esci nel menu dell’icona o premi Ctrl+Q nella finestra.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Nuovo messaggio</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 salvato</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>File salvato</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>non verificato</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Questo messaggio non è arrivato tramite il canale sicuro dall’identità che questo dispositivo conosce per il mittente: potrebbe non essere suo.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Invia di nuovo</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Mostra tutto (%n carattere)</numerusform>
            <numerusform>Mostra tutto (%n caratteri)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Copia tutto</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>File offerto %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Scarica %1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>Prelevato da %1 alle %2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copia testo</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Copia nome del file</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>file %1</translation>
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
        <translation>Annulla l’invio</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>Invio a %1: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Salva tutto</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>File: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>tramite %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Questo messaggio è arrivato tramite il broker del collegamento di sede, sigillato per questo dispositivo</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Messaggi</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Caricamento dei messaggi precedenti…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Caricamento dei messaggi più recenti…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Nessun canale sicuro</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>L’identità di questo dispositivo per il canale sicuro non è utilizzabile, quindi messaggi e file viaggiano senza cifratura, e ai dispositivi che prima comunicavano in modo sicuro non viene scritto nulla.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Identità dei dispositivi non controllate</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>Le identità salvate per i tuoi dispositivi non possono essere lette, quindi in questa sessione nessuna identità viene controllata: un dispositivo verificato in precedenza non viene riconosciuto, ciò che invia in modo sicuro è segnato come non verificato e nessuna nuova identità viene salvata.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 sui social media</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Altre opzioni</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Un messenger per la rete locale.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Verifica della rete</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Torna alle impostazioni (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Rapporto della verifica di rete</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Verifica di nuovo</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Invia file</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 e %n altro</numerusform>
            <numerusform>%1 e altri %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>Offri %1 a:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Dispositivi</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Offri</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>Ricerca dei dispositivi</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>Altre sottoreti in cui cercare:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Intervalli di indirizzi cercati</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Intervallo di indirizzi da aggiungere</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Una sottorete come indirizzo/prefisso, al massimo /22; i suoi dispositivi sono cercati in unicast</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Smetti di cercare nell’intervallo scelto</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>Impossibile leggere gli intervalli: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>L’intervallo non è stato aggiunto: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>L’intervallo non è stato rimosso: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>Cerca nei messaggi</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Preparazione della cronologia per la ricerca: %1%</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>Impossibile cercare nella cronologia: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Nessun messaggio contiene queste parole.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>non verificato</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Questo messaggio non è arrivato tramite il canale sicuro dall’identità che questo dispositivo conosce per il mittente: potrebbe non essere suo.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Torna all’elenco dei dispositivi (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Nome del dispositivo:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Nome del dispositivo</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>Il nome che vedono gli altri dispositivi; premi Invio per salvarlo</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Mostra notifiche desktop per i nuovi messaggi</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Mostrate mentre la finestra è in secondo piano</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>Il nome non è stato salvato: %1. Gli altri dispositivi continuano a vedere il nome precedente.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Condividi gli indirizzi con i dispositivi fidati</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>I dispositivi di altre sottoreti si trovano tramite i dispositivi di cui entrambi si fidano</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Verifica della rete…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>Cosa vede della rete questo dispositivo e perché altri dispositivi potrebbero mancare</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Questo dispositivo</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifiche</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>Mostra il testo del messaggio</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Avvisa il mittente quando ho visto i suoi messaggi</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Disattivato, una notifica indica solo il mittente</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>L’impostazione delle notifiche non è stata salvata: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rete</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>Salva i download in:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Scegli…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>Scegli la cartella dei download</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>La cartella dei download non è stata salvata: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Esecuzione</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Resta attivo nell’area di notifica quando la finestra viene chiusa</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>Questo desktop non ha un’area di notifica: chiudere la finestra fa uscire</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>I messaggi continuano ad arrivare; esci dal menu dell’icona o con Ctrl+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>L’impostazione dell’area di notifica non è stata salvata: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Avvia all’accesso, nell’area di notifica</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>Scrive o rimuove %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>L’avvio all’accesso non è stato modificato: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>Mostra %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n messaggio non letto</numerusform>
            <numerusform>%1: %n messaggi non letti</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Avvia il programma una volta con --new-identity per creare una nuova identità (il vecchio file viene conservato come identity.pem.old).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>Verifica %1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Codice di verifica</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Impronta di questo dispositivo</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>%1 non è ancora stato raggiunto tramite il canale sicuro, quindi non c’è alcun codice da confrontare. Appena gli sarà arrivato un messaggio cifrato, il suo codice comparirà qui.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>I messaggi con %1 sono cifrati. Non hai ancora verificato la sua identità.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Verificato: hai confrontato questo codice con %1.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>L’identità di %1 è cambiata. Questo è il codice della sua nuova identità: confrontalo prima di scegliere «Fidati della nuova identità» nella conversazione.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 prima comunicava in modo sicuro e ora offre solo una connessione non cifrata. Questo è il codice dell’identità che aveva.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>Hai consentito una connessione non cifrata con %1. Questo è il codice dell’identità che aveva l’ultima volta che ha comunicato in modo sicuro.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>Questo dispositivo non ha un’identità per il canale sicuro, quindi non c’è alcun codice da confrontare.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Codice di verifica %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Confronta questo codice con quello che %1 mostra nella sua finestra «Verifica…», di persona o durante una chiamata in cui riconosci la voce. Se entrambi mostrano le stesse cifre, i tuoi messaggi viaggiano tra i tuoi due dispositivi senza nessuno in mezzo. Non confrontarlo in un messaggio inviato tramite RYVO stesso.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>Impronta della nuova identità di %1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>Impronta di %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Segna come non verificato</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Segna come verificato</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Salva automaticamente i file di questo dispositivo</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>Benvenuto in %1</translation>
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
        <translation>%1 permette a Mac, Windows, Linux, Android/iPhone di comunicare tra loro e inviare messaggi o file. Per usare questa applicazione:

1. Scarica le applicazioni da %2.
2. Installale sul computer o sul telefono.
3. Avvia l’app: troverà tutti i dispositivi supportati.
4. Tocca un dispositivo per connetterti e potrai inviargli testo o file.
5. L’app supporta il trascinamento di file e cartelle per inviarli ad altri dispositivi.

Note:
1) La ricerca dei dispositivi usa il multicast IGMP: assicurati che il firewall consenta questa applicazione.
2) Il trascinamento accetta più file alla volta; una cartella viene inviata intera a un dispositivo la cui identità è salvata.

Per qualsiasi domanda contattaci: %3.</translation>
    </message>
</context>
</TS>
