<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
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
        <translation>Chiffré. Pas encore vérifié&#xa0;: comparez le code de vérification pour en être sûr.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Chiffré et vérifié&#xa0;: vous avez comparé le code de vérification.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Identité modifiée&#xa0;: rien n’est envoyé tant que vous ne faites pas confiance à la nouvelle identité.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Plus chiffré&#xa0;: l’appareil n’offre plus qu’une connexion non chiffrée, et rien n’est envoyé tant que vous ne l’autorisez pas.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Non chiffré&#xa0;: vous avez autorisé une connexion non chiffrée.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Chiffré, non vérifié</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Chiffré et vérifié</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Identité modifiée</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Plus chiffré</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Non chiffré</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>Ajouter par adresse</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>L’adresse IPv4 d’un appareil que la recherche ne trouve pas, par exemple sur un autre sous-réseau. Elle est recherchée maintenant et à chaque recherche de&#xa0;%1.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>Adresse IPv4</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Adresses ajoutées&#xa0;:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Adresses ajoutées</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Oublier</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Ne plus rechercher l’adresse choisie (Suppr)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>Saisissez une adresse IPv4 comme&#xa0;%1.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>Recherche de&#xa0;%1&#xa0;: l’appareil apparaît dans la liste dès qu’il répond.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 n’est plus recherchée.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Supprimer tout l’historique de discussion</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Vérifier…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Retour à la liste des appareils (Échap)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>Le message n’a pas pu être enregistré dans l’historique, il n’a donc pas été envoyé.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>L’offre de&#xa0;%1 n’a pas pu être enregistrée dans l’historique, elle n’a donc pas été envoyée.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 ne fait pas partie des fichiers offerts depuis cet appareil&#xa0;: choisissez-le à nouveau pour l’offrir.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>Non envoyé&#xa0;:&#xa0;%1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>Envoyer sans chiffrement&#xa0;?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 communiquait auparavant de façon sécurisée et n’offre plus qu’une connexion non chiffrée&#xa0;: votre message n’a donc pas été envoyé. L’envoyer sans chiffrement&#xa0;? N’importe qui sur le réseau pourrait le lire, et ce n’est peut-être pas&#xa0;%1 qui le reçoit.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>Ne pas envoyer</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Envoyer sans chiffrement</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Non chiffré&#xa0;: pas encore joint par le canal sécurisé.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Se reconnecter</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Avis</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>Supprimer tout l’historique de discussion&#xa0;?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>Un seul fichier à la fois</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>fichier %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>new message read aloud: who: what</comment>
        <translation>%1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>ryvo::DBusNotificationSink</name>
    <message>
        <source>Open the conversation</source>
        <translation>Ouvrir la conversation</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Envoyé</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Remis</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Vu</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Non remis</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>Activer pour renvoyer le message</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>En attente de l’appareil depuis %1</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>Absent</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>Absent&#xa0;: dernier signe à&#xa0;%1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n non lu</numerusform>
            <numerusform>%n non lus</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>absent</translation>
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
        <translation>iPhone ou iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>ordinateur</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n en attente d’envoi</numerusform>
            <numerusform>%n en attente d’envoi</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>Rechercher à nouveau sur le réseau (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Ajouter par adresse… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Ajouter par adresse…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Aucun appareil trouvé pour l’instant. Un appareil sur un autre réseau peut être ajouté par son adresse.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Pas de connexion réseau&#xa0;: impossible de trouver d’autres appareils.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>La recherche d’appareils n’a pas pu démarrer&#xa0;: son port réseau est occupé.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>Progression du téléchargement</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Annuler le téléchargement</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>Enregistrer dans Téléchargements</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Enregistrer le fichier dans le dossier de téléchargement, avec progression et reprise</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>Annuler le téléchargement et supprimer le fichier partiel</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Démarrage…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur&#xa0;%2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Interrompu&#xa0;:&#xa0;%1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec&#xa0;:&#xa0;%1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Enregistré sous&#xa0;%1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>%n s restante</numerusform>
            <numerusform>%n s restantes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>%n min restante</numerusform>
            <numerusform>%n min restantes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>%1 h&#xa0;%2 min restantes</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 a été enregistré, mais n’est plus dans son dossier</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n fichier, %1</numerusform>
            <numerusform>%n fichiers, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>Votre message n’a pas été envoyé.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>L’identité de&#xa0;%1 a de nouveau changé pendant cet affichage&#xa0;: le code ci-dessous est nouveau. Comparez-le avec celui que&#xa0;%1 affiche dans sa fenêtre «&#xa0;Vérifier…&#xa0;» avant de lui faire confiance&#xa0;:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>L’identité de&#xa0;%1 a changé&#xa0;: rien ne lui est envoyé tant que vous ne faites pas confiance à la nouvelle identité. Avant cela, comparez ce code avec celui que&#xa0;%1 affiche dans sa fenêtre «&#xa0;Vérifier…&#xa0;»&#xa0;:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Faire confiance à la nouvelle identité</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 communiquait auparavant de façon sécurisée et n’offre plus qu’une connexion non chiffrée&#xa0;: rien ne lui est envoyé sauf si vous l’autorisez.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Autoriser sans chiffrement</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Code de vérification de la nouvelle identité&#xa0;%1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Envoyer un fichier</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>Offrir un fichier à&#xa0;%1</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Envoyer (Entrée)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Message à %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>Le broker MQTT du site, sous la forme mqtts://hôte:port</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>Le fichier de l'autorité qui a signé le certificat du broker ; vide : le certificat est approuvé la première fois</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>Le certificat que le site a émis pour cet appareil ; vide : celui de cet appareil</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Seulement si le broker en demande un</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>Le mot de passe n'est jamais enregistré : saisissez-le à nouveau après le redémarrage de RYVO</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Joindre les appareils de confiance d'autres sites par ce broker</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Ne plus utiliser le broker</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>Broker :</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>Fichier CA :</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificat :</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Nom d'utilisateur :</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe :</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Liaison de site : désactivée</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Liaison de site : connexion à %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Liaison de site : connexion à %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Liaison de site : connectée à %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Liaison de site : refusée par %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 continue de fonctionner dans la zone de notification et reçoit toujours les messages. Pour quitter, choisissez Quitter dans le menu de l’icône ou appuyez sur Ctrl+Q dans la fenêtre.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Nouveau message</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 enregistré</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Fichier enregistré</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>non vérifié</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Ce message n’est pas arrivé par le canal sécurisé depuis l’identité que cet appareil connaît pour son expéditeur&#xa0;: il ne vient peut-être pas de lui.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Renvoyer</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Tout afficher (%n caractère)</numerusform>
            <numerusform>Tout afficher (%n caractères)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Tout copier</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>Fichier offert&#xa0;%1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Télécharger&#xa0;%1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>Récupéré par&#xa0;%1 à&#xa0;%2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copier le texte</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Copier le nom du fichier</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Vous</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>fichier %1</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <comment>who, when: what</comment>
        <translation>%1, %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>%1, %2: %3, %4</source>
        <comment>who, when: what, mark</comment>
        <translation>%1, %2&#xa0;: %3, %4</translation>
    </message>
    <message>
        <source>Cancel sending</source>
        <translation>Annuler l’envoi</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>Envoi à %1 : %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Tout enregistrer</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>Fichiers : %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Fichiers : %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>via %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Ce message est arrivé par le broker de la liaison de site, scellé pour cet appareil</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Chargement des messages précédents…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Chargement des messages suivants…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Pas de canal sécurisé</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>L’identité de cet appareil pour le canal sécurisé est inutilisable&#xa0;: les messages et fichiers partent donc sans chiffrement, et rien n’est envoyé aux appareils qui communiquaient avec lui de façon sécurisée.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Identités des appareils non vérifiées</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>Les identités enregistrées pour vos appareils ne peuvent pas être lues&#xa0;: aucune identité n’est donc vérifiée pendant cette session. Un appareil vérifié auparavant n’est pas reconnu, ce qu’il envoie de façon sécurisée est marqué non vérifié, et aucune nouvelle identité n’est enregistrée.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 sur les réseaux sociaux</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Plus d’options</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Une messagerie pour le réseau local.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Vérification du réseau</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Retour aux réglages (Échap)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Rapport de vérification du réseau</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Vérifier à nouveau</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Envoyer des fichiers</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 et %n autre</numerusform>
            <numerusform>%1 et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>Proposer %1 à :</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Proposer</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>Recherche d’appareils</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>Autres sous-réseaux à explorer :</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Plages d’adresses explorées</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Plage d’adresses à ajouter</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Un sous-réseau en adresse/préfixe, au plus /22 ; ses appareils sont cherchés en unicast</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Ne plus explorer la plage choisie</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>Les plages n’ont pas pu être lues : %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>La plage n’a pas été ajoutée : %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>La plage n’a pas été retirée : %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>Rechercher dans les messages</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Préparation de l’historique pour la recherche&#xa0;:&#xa0;%1&#xa0;%</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>Impossible de rechercher dans l’historique&#xa0;:&#xa0;%1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Aucun message ne contient ces mots.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>non vérifié</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Ce message n’est pas arrivé par le canal sécurisé depuis l’identité que cet appareil connaît pour son expéditeur&#xa0;: il ne vient peut-être pas de lui.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Retour à la liste des appareils (Échap)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Nom de l’appareil&#xa0;:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Nom de l’appareil</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>Le nom que voient les autres appareils&#xa0;; appuyez sur Entrée pour l’enregistrer</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Afficher des notifications de bureau pour les nouveaux messages</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Affichées quand la fenêtre est en arrière-plan</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>Le nom n’a pas été enregistré&#xa0;:&#xa0;%1. Les autres appareils voient toujours l’ancien nom.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Partager les adresses avec les appareils de confiance</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>Les appareils d’autres sous-réseaux se trouvent par les appareils auxquels tous deux font confiance</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Vérification du réseau…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>Ce que cet appareil voit du réseau, et pourquoi d’autres appareils peuvent manquer</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Cet appareil</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>Y afficher le texte du message</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Indiquer à l’expéditeur que j’ai vu ses messages</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Désactivé, une notification ne nomme que l’expéditeur</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>Le réglage des notifications n’a pas été enregistré : %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>Enregistrer les téléchargements dans :</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>Choisir le dossier des téléchargements</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>Le dossier des téléchargements n’a pas été enregistré : %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Fonctionnement</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Continuer dans la zone de notification quand la fenêtre est fermée</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>Ce bureau n’a pas de zone de notification : fermer la fenêtre quitte</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>Les messages sont toujours reçus ; quittez depuis le menu de l’icône ou avec Ctrl+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>Le réglage de la zone de notification n’a pas été enregistré : %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Démarrer à l’ouverture de session, dans la zone de notification</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>Écrit ou supprime %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>Le démarrage à l’ouverture de session n’a pas été modifié : %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>Afficher&#xa0;%1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1&#xa0;:&#xa0;%n message non lu</numerusform>
            <numerusform>%1&#xa0;:&#xa0;%n messages non lus</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Lancez le programme une fois avec --new-identity pour créer une nouvelle identité (l’ancien fichier est conservé sous identity.pem.old).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>Vérifier&#xa0;%1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Code de vérification</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Empreinte de cet appareil</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>%1 n’a pas encore été joint par le canal sécurisé&#xa0;: il n’y a donc pas de code à comparer. Dès qu’un message lui aura été envoyé chiffré, son code s’affichera ici.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>Les messages avec&#xa0;%1 sont chiffrés. Vous n’avez pas encore vérifié son identité.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Vérifié&#xa0;: vous avez comparé ce code avec&#xa0;%1.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>L’identité de&#xa0;%1 a changé. Voici le code de sa nouvelle identité&#xa0;: comparez-le avant de choisir «&#xa0;Faire confiance à la nouvelle identité&#xa0;» dans la conversation.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 communiquait auparavant de façon sécurisée et n’offre plus qu’une connexion non chiffrée. Voici le code de l’identité qu’il avait.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>Vous avez autorisé une connexion non chiffrée avec&#xa0;%1. Voici le code de l’identité qu’il avait lors de sa dernière communication sécurisée.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>Cet appareil n’a pas d’identité pour le canal sécurisé&#xa0;: il n’y a donc pas de code à comparer.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Code de vérification&#xa0;%1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Comparez ce code avec celui que&#xa0;%1 affiche dans sa propre fenêtre «&#xa0;Vérifier…&#xa0;», en personne ou lors d’un appel où vous reconnaissez la voix. Si les deux affichent les mêmes chiffres, vos messages circulent entre vos deux appareils sans personne entre les deux. Ne le comparez pas dans un message envoyé par RYVO lui-même.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>Empreinte de la nouvelle identité de&#xa0;%1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>Empreinte de&#xa0;%1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Marquer comme non vérifié</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Marquer comme vérifié</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Enregistrer automatiquement les fichiers de cet appareil</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>Bienvenue dans&#xa0;%1</translation>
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
        <translation>%1 permet aux Mac, Windows, Linux, Android/iPhone de communiquer entre eux et d’envoyer des messages ou des fichiers. Pour utiliser cette application&#xa0;:

1. Téléchargez les applications depuis&#xa0;%2.
2. Installez-les sur un ordinateur ou un téléphone.
3. Lancez l’application&#xa0;: elle découvre tous les appareils pris en charge.
4. Touchez un appareil pour vous connecter&#xa0;; vous pouvez alors lui envoyer du texte ou des fichiers.
5. L’application permet de glisser-déposer des fichiers et des dossiers pour les envoyer à d’autres appareils.

Remarques&#xa0;:
1) La découverte des appareils utilise le multicast IGMP&#xa0;; assurez-vous que votre pare-feu autorise cette application.
2) Le glisser-déposer accepte plusieurs fichiers à la fois&#xa0;; un dossier est envoyé en entier à un appareil dont l’identité est enregistrée.

Pour toute question, contactez-nous&#xa0;:&#xa0;%3.</translation>
    </message>
</context>
</TS>
