<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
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
        <translation>Şifreli. Henüz doğrulanmadı: emin olmak için doğrulama kodunu karşılaştırın.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Şifreli ve doğrulandı: doğrulama kodunu karşılaştırdınız.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Kimlik değişti: yeni kimliğe güvenene kadar hiçbir şey gönderilmez.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Artık şifreli değil: cihaz şimdi yalnızca şifresiz bağlantı sunuyor ve siz izin verene kadar hiçbir şey gönderilmez.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Şifresiz: şifresiz bir bağlantıya izin verdiniz.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Şifreli, doğrulanmadı</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Şifreli ve doğrulandı</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Kimlik değişti</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Artık şifreli değil</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Şifresiz</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>Adresle ekle</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>Aramanın bulamadığı bir cihazın IPv4 adresi, örneğin başka bir alt ağdaki. Şimdi ve %1 her arama yaptığında aranır.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>IPv4 adresi</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ekle</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Eklenen adresler:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Eklenen adresler</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Unut</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Seçilen adresi aramayı bırak (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>%1 gibi bir IPv4 adresi girin.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>%1 aranıyor: cihaz yanıt verdiğinde listede görünür.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 artık aranmıyor.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>Geri</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>Kopyala</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tümünü seç</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Tüm sohbet geçmişini sil</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Doğrula…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Cihaz listesine dön (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Diğer</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>İleti geçmişe kaydedilemedi, bu yüzden gönderilmedi.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>%1 teklifi geçmişe kaydedilemedi, bu yüzden gönderilmedi.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 buradan sunulan dosyalar arasında değil: sunmak için yeniden seçin.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>Gönderilmedi: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>Şifresiz gönderilsin mi?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 daha önce güvenli iletişim kuruyordu ve şimdi yalnızca şifresiz bağlantı sunuyor, bu yüzden iletiniz gönderilmedi. Şifresiz gönderilsin mi? Ağdaki herkes okuyabilir ve onu alan %1 olmayabilir.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>Gönderme</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Şifresiz gönder</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Şifresiz: henüz güvenli kanal üzerinden ulaşılmadı.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Yeniden bağlan</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Bildiri</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>Tüm sohbet geçmişi silinsin mi?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Sil</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>Yalnızca tek dosya desteklenir</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>dosya %1</translation>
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
        <translation>Sohbeti aç</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Gönderildi</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Teslim edildi</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Görüldü</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Teslim edilmedi</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>İletiyi yeniden göndermek için etkinleştirin</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>%1 tarihinden beri cihaz bekleniyor</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>Uzakta</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>Uzakta: en son %1 saatinde duyuldu</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n okunmamış</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>uzakta</translation>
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
        <translation>iPhone veya iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>bilgisayar</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n gönderilmeyi bekliyor</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>Cihazlar</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>Ağı yeniden ara (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Yenile</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ayarlar</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Adresle ekle… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Adresle ekle…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Henüz cihaz bulunamadı. Başka bir ağdaki cihaz adresiyle eklenebilir.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Ağ bağlantısı yok: diğer cihazlar bulunamıyor.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>Cihaz araması başlatılamadı: ağ bağlantı noktası kullanımda.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>İndirme ilerlemesi</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>İndirmeyi iptal et</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>İndirilenler&apos;e kaydet</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Dosyayı ilerleme ve devam etme desteğiyle indirme klasörüne kaydet</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Yeniden dene</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aç</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Klasörde göster</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>İndirmeyi iptal et ve yarım dosyayı sil</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Başlatılıyor…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Kesildi: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Başarısız: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>%1 olarak kaydedildi</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%%1</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/sn</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>%n sn kaldı</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>%n dk kaldı</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>%1 sa %2 dk kaldı</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Sürdür</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 kaydedildi, ancak artık klasöründe değil</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n dosya, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>İletiniz gönderilmedi.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>Bu gösterilirken %1 kimliği yeniden değişti: aşağıdaki kod yeni. Güvenmeden önce %1 cihazının “Doğrula…” penceresinde gösterdiği kodla karşılaştırın:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>%1 kimliği değişti: yeni kimliğe güvenene kadar ona hiçbir şey gönderilmez. Bunu yapmadan önce bu kodu %1 cihazının “Doğrula…” penceresinde gösterdiği kodla karşılaştırın:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Yeni kimliğe güven</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 daha önce güvenli iletişim kuruyordu ve şimdi yalnızca şifresiz bağlantı sunuyor: siz izin vermedikçe ona hiçbir şey gönderilmez.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Şifresize izin ver</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Yeni kimliğin doğrulama kodu %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Tüm dosyalar (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>İleti</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Dosya gönder</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>%1 cihazına dosya sun</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Gönder (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Gönder</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>%1 için mesaj</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>Sitenin MQTT aracısı, mqtts://sunucu:port biçiminde</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>Aracının sertifikasını imzalayan otoritenin dosyası; boş: sertifikaya ilk seferde güvenilir</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>Sitenin bu cihaz için verdiği sertifika; boş: bu cihazın kendi sertifikası</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Yalnızca aracı isterse</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>Parola asla kaydedilmez: RYVO yeniden başladıktan sonra tekrar girin</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Bağlan</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Diğer sitelerdeki güvenilen cihazlara bu aracı üzerinden ulaş</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Aracıyı kullanmayı bırak</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>Aracı:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>CA dosyası:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Sertifika:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Kullanıcı adı:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Parola:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Site bağlantısı: kapalı</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Site bağlantısı: %1 adresine bağlanıyor</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Site bağlantısı: %1 adresine bağlanıyor (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Site bağlantısı: %1 adresine bağlı</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Site bağlantısı: %1 reddetti (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 sistem tepsisinde çalışmaya ve ileti almaya devam ediyor. Çıkmak için simgenin menüsünden Çık&apos;ı seçin veya pencerede Ctrl+Q&apos;ya basın.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Yeni ileti</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 kaydedildi</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Dosya kaydedildi</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>doğrulanmadı</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Bu ileti, bu cihazın göndereni için bildiği kimlikten güvenli kanal üzerinden gelmedi: ondan gelmemiş olabilir.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Yeniden gönder</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Tümünü göster (%n karakter)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Tümünü kopyala</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>Sunulan dosya %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 dosyasını indir</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>%1 tarafından %2 saatinde alındı</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Metni kopyala</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Dosya adını kopyala</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>İndir</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Siz</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>dosya %1</translation>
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
        <translation>Göndermeyi iptal et</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>%1 cihazına gönderiliyor: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Tümünü kaydet</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>Dosyalar: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Dosyalar: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>%1 üzerinden</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Bu ileti site bağlantısının aracısı üzerinden, bu cihaz için mühürlenmiş olarak geldi</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>İletiler</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Önceki iletiler yükleniyor…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Daha yeni iletiler yükleniyor…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Güvenli kanal yok</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>Bu cihazın güvenli kanal kimliği kullanılamıyor, bu yüzden iletiler ve dosyalar şifresiz gider ve daha önce onunla güvenli iletişim kurmuş cihazlara hiçbir şey yazılmaz.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Cihaz kimlikleri denetlenmedi</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>Cihazlarınız için kaydedilen kimlikler okunamıyor, bu yüzden bu oturumda hiçbir kimlik denetlenmiyor: daha önce doğruladığınız bir cihaz tanınmaz, güvenli gönderdikleri doğrulanmadı olarak işaretlenir ve yeni kimlik kaydedilmez.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>Sosyal medyada %1</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Yardım</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Diğer seçenekler</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Yerel ağ için bir mesajlaşma uygulaması.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Ağ denetimi</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Ayarlara dön (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Ağ denetimi raporu</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Yeniden denetle</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Dosya gönder</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 ve %n tane daha</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>%1 şuna sunulsun:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Cihazlar</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Sun</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>Geri</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>Cihazlar aranıyor</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>Aranacak diğer alt ağlar:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Aranan adres aralıkları</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Eklenecek adres aralığı</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Adres/önek biçiminde bir alt ağ, en çok /22; aygıtları unicast ile aranır</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ekle</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Kaldır</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Seçili aralığı aramayı bırak</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>Aralıklar okunamadı: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>Aralık eklenmedi: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>Aralık kaldırılmadı: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>İletilerde ara</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Geçmiş arama için hazırlanıyor: %%1</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>Geçmişte arama yapılamıyor: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Bu sözcükleri içeren ileti yok.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>doğrulanmadı</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Bu ileti, bu cihazın göndereni için bildiği kimlikten güvenli kanal üzerinden gelmedi: ondan gelmemiş olabilir.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Ayarlar</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Cihaz listesine dön (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Cihaz adı:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Cihaz adı</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>Diğer cihazların gördüğü ad; kaydetmek için Enter&apos;a basın</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Yeni iletiler için masaüstü bildirimleri göster</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Pencere arka plandayken gösterilir</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>Ad kaydedilmedi: %1. Diğer cihazlar önceki adı görmeye devam ediyor.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Adresleri güvenilen aygıtlarla paylaş</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>Diğer alt ağlardaki aygıtlar, ikisinin de güvendiği aygıtlar üzerinden birbirini bulur</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Ağ denetimi…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>Bu aygıtın ağda gördükleri ve diğer aygıtların neden görünmeyebileceği</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Bu cihaz</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Bildirimler</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>İletinin metnini bildirimlerde göster</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Mesajlarını gördüğümde gönderene bildir</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Kapalı: bildirim yalnızca göndereni belirtir</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>Bildirim ayarı kaydedilmedi: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Ağ</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dosyalar</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>İndirilenlerin kaydedileceği yer:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Seç…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>İndirilenler klasörünü seç</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>İndirilenler klasörü kaydedilmedi: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Çalışma</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Pencere kapatılınca sistem tepsisinde çalışmaya devam et</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>Bu masaüstünde sistem tepsisi yok: pencereyi kapatmak programdan çıkar</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>İletiler alınmaya devam eder; simgenin menüsünden veya Ctrl+Q ile çıkın</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>Tepsi ayarı kaydedilmedi: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Oturum açılınca tepside başlat</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>%1 dosyasını yazar veya siler</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>Oturum açılışında başlatma değiştirilmedi: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>%1 uygulamasını göster</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Çık</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n okunmamış ileti</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Yeni bir kimlik oluşturmak için programı bir kez --new-identity ile başlatın (eski dosya identity.pem.old olarak saklanır).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>%1 doğrula</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Doğrulama kodu</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Bu cihazın parmak izi</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>%1 cihazına henüz güvenli kanal üzerinden ulaşılmadı, bu yüzden karşılaştırılacak kod yok. Ona şifreli bir ileti gittiğinde kodu burada görünür.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>%1 ile iletiler şifreli. Kimliğini henüz doğrulamadınız.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Doğrulandı: bu kodu %1 ile karşılaştırdınız.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>%1 kimliği değişti. Bu, yeni kimliğinin kodu: sohbette “Yeni kimliğe güven” seçeneğini seçmeden önce karşılaştırın.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 daha önce güvenli iletişim kuruyordu ve şimdi yalnızca şifresiz bağlantı sunuyor. Bu, sahip olduğu kimliğin kodu.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>%1 ile şifresiz bir bağlantıya izin verdiniz. Bu, en son güvenli iletişim kurduğunda sahip olduğu kimliğin kodu.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>Bu cihazın güvenli kanal için kimliği yok, bu yüzden karşılaştırılacak kod yok.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Doğrulama kodu %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Bu kodu %1 cihazının kendi “Doğrula…” penceresinde gösterdiği kodla yüz yüze ya da sesini tanıdığınız bir aramada karşılaştırın. İkisi aynı rakamları gösteriyorsa iletileriniz iki cihazınız arasında, arada kimse olmadan gider. Kodu RYVO üzerinden gönderilen bir iletide karşılaştırmayın.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>%1 yeni kimliğinin parmak izi</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>%1 parmak izi</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Yok</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Doğrulanmadı olarak işaretle</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Doğrulandı olarak işaretle</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Bu cihazdan gelen dosyaları otomatik olarak kaydet</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>%1 uygulamasına hoş geldiniz</translation>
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
        <translation>%1, Mac, Windows, Linux, Android/iPhone cihazlarının birbiriyle iletişim kurmasını, ileti veya dosya göndermesini sağlar. Bu uygulamayı kullanmak için:

1. Uygulamaları %2 adresinden indirin.
2. Bilgisayara veya telefona kurun.
3. Uygulamayı çalıştırın; desteklenen tüm cihazları bulacaktır.
4. Bağlanmak için bir cihaza dokunun; o cihaza metin veya dosya gönderebilirsiniz.
5. Uygulama, dosyaları ve klasörleri diğer cihazlara göndermek için sürükle ve bırak desteği sunar.

Notlar:
1) Cihaz bulma IGMP çok noktaya yayın ile çalışır; güvenlik duvarınızın bu uygulamaya izin verdiğinden emin olun.
2) Sürükle ve bırak aynı anda birden çok dosya alır; bir klasör, kimliği kaydedilmiş bir cihaza bütün olarak gönderilir.

Sorularınız için bize ulaşın: %3.</translation>
    </message>
</context>
</TS>
