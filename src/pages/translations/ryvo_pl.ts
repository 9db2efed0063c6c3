<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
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
        <translation>Zaszyfrowane. Jeszcze niezweryfikowane: porównaj kod weryfikacyjny, aby mieć pewność.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Zaszyfrowane i zweryfikowane: kod weryfikacyjny został porównany.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Tożsamość zmieniona: nic nie zostanie wysłane, dopóki nie zaufasz nowej tożsamości.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Już niezaszyfrowane: urządzenie oferuje teraz tylko połączenie nieszyfrowane i nic nie zostanie wysłane, dopóki na to nie zezwolisz.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Niezaszyfrowane: zezwolono na połączenie nieszyfrowane.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Zaszyfrowane, niezweryfikowane</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Zaszyfrowane i zweryfikowane</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Tożsamość zmieniona</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Już niezaszyfrowane</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Niezaszyfrowane</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>Dodaj według adresu</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>Adres IPv4 urządzenia, którego wyszukiwanie nie znajduje, na przykład w innej podsieci. Jest wyszukiwany teraz i za każdym razem, gdy %1 wyszukuje.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>Adres IPv4</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Dodaj</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Dodane adresy:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Dodane adresy</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Zapomnij</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Przestań wyszukiwać wybrany adres (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>Wpisz adres IPv4, na przykład %1.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>Wyszukiwanie %1: urządzenie pojawi się na liście, gdy odpowie.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 nie jest już wyszukiwany.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Zaznacz wszystko</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Usuń całą historię czatu</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Weryfikuj…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Wróć do listy urządzeń (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Więcej</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>Nie udało się zapisać wiadomości w historii, więc nie została wysłana.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>Nie udało się zapisać oferty pliku %1 w historii, więc nie została wysłana.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 nie należy do plików oferowanych z tego urządzenia: wybierz go ponownie, aby go zaoferować.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>Nie wysłano: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>Wysłać bez szyfrowania?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 wcześniej komunikował się bezpiecznie, a teraz oferuje tylko połączenie nieszyfrowane, więc Twoja wiadomość nie została wysłana. Wysłać ją bez szyfrowania? Każdy w sieci mógłby ją przeczytać i może ją odebrać ktoś inny niż %1.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>Nie wysyłaj</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Wyślij bez szyfrowania</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Niezaszyfrowane: jeszcze nie osiągnięto przez bezpieczny kanał.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Połącz ponownie</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Uwaga</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>Usunąć całą historię czatu?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>Obsługiwany jest tylko jeden plik</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>plik %1</translation>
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
        <translation>Otwórz rozmowę</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Wysłano</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Dostarczono</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Wyświetlono</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Nie dostarczono</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>Aktywuj, aby wysłać wiadomość ponownie</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>Czeka na urządzenie od %1</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>Nieobecny</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>Nieobecny: ostatnio słyszany o %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n nieprzeczytana</numerusform>
            <numerusform>%n nieprzeczytane</numerusform>
            <numerusform>%n nieprzeczytanych</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>nieobecny</translation>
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
        <translation>iPhone lub iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>komputer</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n czeka na wysłanie</numerusform>
            <numerusform>%n czekają na wysłanie</numerusform>
            <numerusform>%n czeka na wysłanie</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>Urządzenia</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>Przeszukaj sieć ponownie (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Odśwież</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Dodaj według adresu… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Dodaj według adresu…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Nie znaleziono jeszcze żadnego urządzenia. Urządzenie w innej sieci można dodać według adresu.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Brak połączenia sieciowego: nie można znaleźć innych urządzeń.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>Nie udało się uruchomić wyszukiwania urządzeń: jego port sieciowy jest zajęty.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>Postęp pobierania</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Anuluj pobieranie</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>Zapisz w Pobranych</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Zapisz plik w folderze pobranych, z postępem i wznawianiem</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Spróbuj ponownie</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Pokaż w folderze</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>Anuluj pobieranie i usuń częściowy plik</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Rozpoczynanie…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 z %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Przerwano: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Niepowodzenie: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Zapisano jako %1</translation>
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
            <numerusform>pozostała %n sekunda</numerusform>
            <numerusform>pozostały %n sekundy</numerusform>
            <numerusform>pozostało %n sekund</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>pozostała %n minuta</numerusform>
            <numerusform>pozostały %n minuty</numerusform>
            <numerusform>pozostało %n minut</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>pozostało %1 h %2 min</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Wznów</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>Plik %1 został zapisany, ale nie ma go już w folderze</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n plik, %1</numerusform>
            <numerusform>%n pliki, %1</numerusform>
            <numerusform>%n plików, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>Twoja wiadomość nie została wysłana.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>Tożsamość %1 zmieniła się ponownie podczas wyświetlania: poniższy kod jest nowy. Zanim zaufasz, porównaj go z kodem, który %1 pokazuje w swoim oknie „Weryfikuj…”:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>Tożsamość %1 się zmieniła: nic nie zostanie tam wysłane, dopóki nie zaufasz nowej tożsamości. Zanim to zrobisz, porównaj ten kod z kodem, który %1 pokazuje w swoim oknie „Weryfikuj…”:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Zaufaj nowej tożsamości</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 wcześniej komunikował się bezpiecznie, a teraz oferuje tylko połączenie nieszyfrowane: nic nie zostanie tam wysłane, chyba że na to zezwolisz.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Zezwól bez szyfrowania</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Kod weryfikacyjny nowej tożsamości %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Wiadomość</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Wyślij plik</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>Zaoferuj plik urządzeniu %1</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Wyślij (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Wyślij</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Wiadomość do %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>Broker MQTT lokalizacji, jako mqtts://host:port</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>Plik urzędu, który podpisał certyfikat brokera; puste: certyfikat jest zaufany za pierwszym razem</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>Certyfikat wydany przez lokalizację dla tego urządzenia; puste: własny certyfikat urządzenia</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Tylko jeśli broker o nią prosi</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>Hasło nigdy nie jest zapisywane: wpisz je ponownie po ponownym uruchomieniu RYVO</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Połącz</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Docieraj do zaufanych urządzeń w innych lokalizacjach przez ten broker</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Wyłącz</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Przestań używać brokera</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>Broker:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>Plik CA:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certyfikat:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Nazwa użytkownika:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Hasło:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Łącze lokalizacji: wyłączone</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Łącze lokalizacji: łączenie z %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Łącze lokalizacji: łączenie z %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Łącze lokalizacji: połączono z %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Łącze lokalizacji: odrzucone przez %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 nadal działa w zasobniku systemowym i odbiera wiadomości. Aby zakończyć, wybierz Zakończ w menu ikony lub naciśnij Ctrl+Q w oknie.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Nowa wiadomość</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Zapisano %1</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Zapisano plik</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>niezweryfikowana</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Ta wiadomość nie przyszła bezpiecznym kanałem od tożsamości, którą to urządzenie zna dla jej nadawcy: może nie pochodzić od niego.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Wyślij ponownie</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Pokaż wszystko (%n znak)</numerusform>
            <numerusform>Pokaż wszystko (%n znaki)</numerusform>
            <numerusform>Pokaż wszystko (%n znaków)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Kopiuj wszystko</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>Oferowany plik %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Pobierz %1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>Pobrane przez %1 o %2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Kopiuj tekst</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Kopiuj nazwę pliku</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Pobierz</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Ty</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>plik %1</translation>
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
        <translation>Anuluj wysyłanie</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>Wysyłanie do %1: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Zapisz wszystkie</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>Pliki: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Pliki: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>przez %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Ta wiadomość przyszła przez broker łącza lokalizacji, zapieczętowana dla tego urządzenia</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Wiadomości</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Wczytywanie wcześniejszych wiadomości…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Wczytywanie nowszych wiadomości…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Brak bezpiecznego kanału</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>Tożsamości tego urządzenia dla bezpiecznego kanału nie można użyć, więc wiadomości i pliki idą bez szyfrowania, a do urządzeń, które wcześniej komunikowały się z nim bezpiecznie, nic nie jest wysyłane.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Tożsamości urządzeń niesprawdzone</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>Nie można odczytać tożsamości zapisanych dla Twoich urządzeń, więc w tej sesji żadna tożsamość nie jest sprawdzana: wcześniej zweryfikowane urządzenie nie zostanie rozpoznane, to, co wysyła bezpiecznie, jest oznaczane jako niezweryfikowane, a żadna nowa tożsamość nie jest zapisywana.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 w mediach społecznościowych</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Więcej opcji</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Komunikator dla sieci lokalnej.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Sprawdzenie sieci</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Wróć do ustawień (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Raport sprawdzenia sieci</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Sprawdź ponownie</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Wyślij pliki</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 i %n inny</numerusform>
            <numerusform>%1 i %n inne</numerusform>
            <numerusform>%1 i %n innych</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>Zaoferuj %1 urządzeniu:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Urządzenia</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Zaoferuj</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>Wyszukiwanie urządzeń</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>Inne podsieci do przeszukania:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Przeszukiwane zakresy adresów</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Zakres adresów do dodania</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Podsieć jako adres/prefiks, najwyżej /22; jej urządzenia są szukane przez unicast</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Dodaj</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Przestań przeszukiwać wybrany zakres</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>Nie można odczytać zakresów: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>Nie dodano zakresu: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>Nie usunięto zakresu: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>Szukaj w wiadomościach</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Przygotowywanie historii do wyszukiwania: %1%</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>Nie można przeszukać historii: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Żadna wiadomość nie zawiera tych słów.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>niezweryfikowana</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Ta wiadomość nie przyszła bezpiecznym kanałem od tożsamości, którą to urządzenie zna dla jej nadawcy: może nie pochodzić od niego.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Wróć do listy urządzeń (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Nazwa urządzenia:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Nazwa urządzenia</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>Nazwa widoczna dla innych urządzeń; naciśnij Enter, aby ją zapisać</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Pokazuj powiadomienia na pulpicie o nowych wiadomościach</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Wyświetlane, gdy okno jest w tle</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>Nie zapisano nazwy: %1. Inne urządzenia nadal widzą poprzednią nazwę.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Udostępniaj adresy zaufanym urządzeniom</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>Urządzenia z innych podsieci znajdują się przez urządzenia, którym oba ufają</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Sprawdzenie sieci…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>Co to urządzenie widzi w sieci i dlaczego innych urządzeń może brakować</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>To urządzenie</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Powiadomienia</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>Pokazuj w nich treść wiadomości</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Informuj nadawcę, że zobaczyłem jego wiadomości</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Wyłączone: powiadomienie podaje tylko nadawcę</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>Nie zapisano ustawienia powiadomień: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Sieć</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Pliki</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>Zapisuj pobrane w:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wybierz…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>Wybierz folder pobranych plików</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>Nie zapisano folderu pobranych: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Działanie</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Działaj w zasobniku po zamknięciu okna</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>Ten pulpit nie ma zasobnika: zamknięcie okna kończy program</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>Wiadomości nadal są odbierane; zakończ z menu ikony lub skrótem Ctrl+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>Nie zapisano ustawienia zasobnika: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Uruchamiaj po zalogowaniu, w zasobniku</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>Zapisuje lub usuwa %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>Nie zmieniono uruchamiania po zalogowaniu: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>Pokaż %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n nieprzeczytana wiadomość</numerusform>
            <numerusform>%1: %n nieprzeczytane wiadomości</numerusform>
            <numerusform>%1: %n nieprzeczytanych wiadomości</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Uruchom program raz z opcją --new-identity, aby utworzyć nową tożsamość (stary plik zostanie zachowany jako identity.pem.old).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>Weryfikuj %1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Kod weryfikacyjny</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Odcisk tego urządzenia</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>Z %1 nie połączono się jeszcze przez bezpieczny kanał, więc nie ma kodu do porównania. Gdy wyślesz do niego zaszyfrowaną wiadomość, jego kod pojawi się tutaj.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>Wiadomości z %1 są szyfrowane. Nie zweryfikowano jeszcze jego tożsamości.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Zweryfikowano: porównano ten kod z %1.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>Tożsamość %1 się zmieniła. To jest kod jego nowej tożsamości: porównaj go, zanim wybierzesz w rozmowie „Zaufaj nowej tożsamości”.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 wcześniej komunikował się bezpiecznie, a teraz oferuje tylko połączenie nieszyfrowane. To jest kod tożsamości, którą miał.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>Zezwolono na połączenie nieszyfrowane z %1. To jest kod tożsamości, którą miał, gdy ostatnio komunikował się bezpiecznie.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>To urządzenie nie ma tożsamości dla bezpiecznego kanału, więc nie ma kodu do porównania.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Kod weryfikacyjny %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Porównaj ten kod z kodem, który %1 pokazuje we własnym oknie „Weryfikuj…”, osobiście lub podczas rozmowy telefonicznej, w której rozpoznajesz głos. Jeśli oba pokazują te same cyfry, Twoje wiadomości idą między Twoimi dwoma urządzeniami i nikt nie stoi pośrodku. Nie porównuj go w wiadomości wysłanej przez samo RYVO.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>Odcisk nowej tożsamości %1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>Odcisk %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Brak</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Oznacz jako niezweryfikowane</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Oznacz jako zweryfikowane</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Automatycznie zapisuj pliki z tego urządzenia</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>Witamy w %1</translation>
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
        <translation>%1 pozwala komputerom Mac, Windows, Linux i urządzeniom Android/iPhone komunikować się ze sobą oraz wysyłać wiadomości i pliki. Aby korzystać z aplikacji:

1. Pobierz aplikacje z %2.
2. Zainstaluj je na komputerze lub telefonie.
3. Uruchom aplikację, a wykryje ona wszystkie obsługiwane urządzenia.
4. Dotknij urządzenia, aby się połączyć, a będzie można wysyłać do niego tekst lub pliki.
5. Aplikacja obsługuje przeciąganie i upuszczanie plików i folderów, aby wysłać je do innych urządzeń.

Uwagi:
1) Wykrywanie urządzeń działa przez multicast IGMP; upewnij się, że zapora sieciowa zezwala tej aplikacji.
2) Przeciąganie i upuszczanie przyjmuje wiele plików naraz; folder jest wysyłany w całości do urządzenia, którego tożsamość jest zapisana.

W razie pytań skontaktuj się z nami: %3.</translation>
    </message>
</context>
</TS>
