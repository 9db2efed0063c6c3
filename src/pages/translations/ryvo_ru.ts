<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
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
        <translation>Зашифровано. Ещё не проверено: сравните код проверки, чтобы убедиться.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Зашифровано и проверено: вы сравнили код проверки.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Удостоверение изменилось: ничего не отправляется, пока вы не доверитесь новому удостоверению.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Больше не зашифровано: устройство теперь предлагает только незашифрованное соединение, и ничего не отправляется, пока вы это не разрешите.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Не зашифровано: вы разрешили незашифрованное соединение.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Зашифровано, не проверено</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Зашифровано и проверено</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Удостоверение изменилось</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Больше не зашифровано</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Не зашифровано</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>Добавить по адресу</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>IPv4-адрес устройства, которое поиск не находит, например в другой подсети. Он ищется сейчас и каждый раз, когда %1 выполняет поиск.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>IPv4-адрес</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Добавленные адреса:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Добавленные адреса</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Забыть</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Перестать искать выбранный адрес (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>Введите IPv4-адрес, например %1.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>Поиск %1: устройство появится в списке, когда ответит.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 больше не ищется.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Удалить всю историю чата</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Проверить…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Назад к списку устройств (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>Не удалось сохранить сообщение в истории, поэтому оно не отправлено.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>Не удалось сохранить предложение файла %1 в истории, поэтому оно не отправлено.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 нет среди файлов, предложенных отсюда: выберите его снова, чтобы предложить.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>Не отправлено: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>Отправить без шифрования?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 раньше связывался защищённо, а теперь предлагает только незашифрованное соединение, поэтому ваше сообщение не отправлено. Отправить его без шифрования? Любой в сети сможет его прочитать, и получить его может не %1.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>Не отправлять</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Отправить без шифрования</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Не зашифровано: ещё не было связи по защищённому каналу.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Переподключиться</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Уведомление</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>Удалить всю историю чата?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>Можно только один файл</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>файл %1</translation>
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
        <translation>Открыть беседу</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Доставлено</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Просмотрено</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Не доставлено</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>Активируйте, чтобы отправить сообщение снова</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>Ожидает устройство с %1</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>Нет на связи</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>Нет на связи: последний раз в %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n непрочитанное</numerusform>
            <numerusform>%n непрочитанных</numerusform>
            <numerusform>%n непрочитанных</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>нет на связи</translation>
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
        <translation>iPhone или iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>компьютер</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n ожидает отправки</numerusform>
            <numerusform>%n ожидают отправки</numerusform>
            <numerusform>%n ожидают отправки</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>Устройства</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>Снова искать в сети (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Добавить по адресу… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Добавить по адресу…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Устройства пока не найдены. Устройство из другой сети можно добавить по его адресу.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Нет сетевого подключения: другие устройства не могут быть найдены.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>Не удалось запустить поиск устройств: его сетевой порт занят.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>Ход загрузки</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Отменить загрузку</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>Сохранить в «Загрузки»</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Сохранить файл в папку загрузок, с отображением хода и докачкой</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Показать в папке</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>Отменить загрузку и удалить недокачанный файл</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Запуск…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Прервано: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Ошибка: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Сохранено как %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/с</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>осталась %n секунда</numerusform>
            <numerusform>осталось %n секунды</numerusform>
            <numerusform>осталось %n секунд</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>осталась %n минута</numerusform>
            <numerusform>осталось %n минуты</numerusform>
            <numerusform>осталось %n минут</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>осталось %1 ч %2 мин</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 был сохранён, но его больше нет в папке</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n файл, %1</numerusform>
            <numerusform>%n файла, %1</numerusform>
            <numerusform>%n файлов, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>Ваше сообщение не отправлено.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>Удостоверение %1 снова изменилось, пока это было на экране: код ниже новый. Сравните его с кодом, который %1 показывает в своём окне «Проверить…», прежде чем довериться:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>Удостоверение %1 изменилось: ничего не будет отправлено, пока вы не доверитесь новому удостоверению. Перед этим сравните этот код с кодом, который %1 показывает в своём окне «Проверить…»:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Доверять новому удостоверению</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 раньше связывался защищённо, а теперь предлагает только незашифрованное соединение: ничего не будет отправлено, если вы это не разрешите.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Разрешить без шифрования</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Код проверки нового удостоверения %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Отправить файл</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>Предложить файл %1</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Отправить (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Сообщение для %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>MQTT-брокер площадки в виде mqtts://хост:порт</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>Файл центра, подписавшего сертификат брокера; пусто: сертификату доверяют при первом подключении</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>Сертификат, выданный площадкой этому устройству; пусто: собственный сертификат устройства</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Только если брокер его запрашивает</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>Пароль никогда не сохраняется: введите его снова после перезапуска RYVO</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Связываться с доверенными устройствами на других площадках через этот брокер</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Выключить</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Больше не использовать брокер</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>Брокер:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>Файл ЦС:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Сертификат:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Имя пользователя:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Связь площадок: выключена</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Связь площадок: подключение к %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Связь площадок: подключение к %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Связь площадок: подключено к %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Связь площадок: отказ от %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 продолжает работать в системном лотке и получать сообщения. Чтобы выйти, выберите «Выход» в меню значка или нажмите Ctrl+Q в окне.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Новое сообщение</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Сохранено: %1</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Файл сохранён</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>не проверено</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Это сообщение пришло не по защищённому каналу от удостоверения, которое это устройство знает для отправителя: возможно, оно не от него.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Отправить снова</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Показать всё (%n символ)</numerusform>
            <numerusform>Показать всё (%n символа)</numerusform>
            <numerusform>Показать всё (%n символов)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Копировать всё</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>Предложен файл %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Скачать %1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>Получено устройством %1 в %2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Копировать текст</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Копировать имя файла</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Вы</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>файл %1</translation>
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
        <translation>Отменить отправку</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>Отправка %1: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Сохранить все</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>Файлы: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Файлы: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>через %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Это сообщение пришло через брокер связи площадок, запечатанное для этого устройства</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Загрузка более ранних сообщений…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Загрузка более новых сообщений…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Нет защищённого канала</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>Удостоверение этого устройства для защищённого канала нельзя использовать, поэтому сообщения и файлы идут без шифрования, а устройствам, которые раньше связывались с ним защищённо, ничего не отправляется.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Удостоверения устройств не проверяются</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>Сохранённые удостоверения ваших устройств не удаётся прочитать, поэтому в этом сеансе ни одно удостоверение не проверяется: ранее проверенное устройство не будет узнано, то, что оно отправляет защищённо, помечается как непроверенное, и новые удостоверения не сохраняются.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 в социальных сетях</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Другие действия</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Мессенджер для локальной сети.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Проверка сети</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Назад к настройкам (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Отчёт о проверке сети</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Проверить снова</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Отправить файлы</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 и ещё %n</numerusform>
            <numerusform>%1 и ещё %n</numerusform>
            <numerusform>%1 и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>Предложить %1 устройству:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Устройства</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Предложить</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>Поиск устройств</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>Другие подсети для поиска:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Диапазоны адресов для поиска</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Добавляемый диапазон адресов</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Подсеть в виде адрес/префикс, не больше /22; её устройства ищутся по unicast</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Больше не искать в выбранном диапазоне</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>Не удалось прочитать диапазоны: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>Диапазон не добавлен: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>Диапазон не удалён: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>Поиск по сообщениям</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Подготовка истории к поиску: %1 %</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>Поиск по истории невозможен: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Ни одно сообщение не содержит этих слов.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>не проверено</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Это сообщение пришло не по защищённому каналу от удостоверения, которое это устройство знает для отправителя: возможно, оно не от него.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Назад к списку устройств (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Имя устройства:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Имя устройства</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>Имя, которое видят другие устройства; нажмите Enter, чтобы сохранить</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Показывать уведомления о новых сообщениях на рабочем столе</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Показываются, когда окно в фоне</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>Имя не сохранено: %1. Другие устройства по-прежнему видят прежнее имя.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Сообщать адреса доверенным устройствам</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>Устройства из других подсетей находят друг друга через устройства, которым доверяют оба</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Проверка сети…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>Что это устройство видит в сети и почему другие устройства могут не появляться</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Это устройство</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Уведомления</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>Показывать в них текст сообщения</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Сообщать отправителю, что я увидел его сообщения</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Выключено: уведомление называет только отправителя</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>Настройка уведомлений не сохранена: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>Сохранять загрузки в:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Выбрать…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>Выбрать папку для загрузок</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>Папка загрузок не сохранена: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Работа</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Продолжать работу в лотке после закрытия окна</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>На этом рабочем столе нет лотка: закрытие окна завершает программу</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>Сообщения по-прежнему принимаются; выход — через меню значка или Ctrl+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>Настройка лотка не сохранена: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Запускать при входе в систему, в лотке</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>Создаёт или удаляет %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>Запуск при входе в систему не изменён: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>Показать %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n непрочитанное сообщение</numerusform>
            <numerusform>%1: %n непрочитанных сообщения</numerusform>
            <numerusform>%1: %n непрочитанных сообщений</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Запустите программу один раз с --new-identity, чтобы создать новое удостоверение (старый файл сохранится как identity.pem.old).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>Проверить %1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Код проверки</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Отпечаток этого устройства</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>Связи с %1 по защищённому каналу ещё не было, поэтому сравнивать нечего. Как только ему уйдёт зашифрованное сообщение, здесь появится его код.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>Сообщения с %1 зашифрованы. Вы ещё не проверили его удостоверение.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Проверено: вы сравнили этот код с %1.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>Удостоверение %1 изменилось. Это код его нового удостоверения: сравните его, прежде чем выбрать «Доверять новому удостоверению» в беседе.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 раньше связывался защищённо, а теперь предлагает только незашифрованное соединение. Это код удостоверения, которое у него было.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>Вы разрешили незашифрованное соединение с %1. Это код удостоверения, которое у него было, когда он последний раз связывался защищённо.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>У этого устройства нет удостоверения для защищённого канала, поэтому сравнивать нечего.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Код проверки %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Сравните этот код с тем, который %1 показывает в своём окне «Проверить…», — лично или по телефону, когда вы узнаёте голос. Если на обоих одни и те же цифры, ваши сообщения идут между вашими двумя устройствами без посредников. Не сравнивайте его в сообщении, отправленном через сам RYVO.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>Отпечаток нового удостоверения %1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>Отпечаток %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Отметить как непроверенное</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Отметить как проверенное</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Автоматически сохранять файлы с этого устройства</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>Добро пожаловать в %1</translation>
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
        <translation>%1 позволяет Mac, Windows, Linux, Android/iPhone общаться друг с другом, отправлять сообщения и файлы. Как пользоваться приложением:

1. Скачайте приложения с %2.
2. Установите их на компьютер или телефон.
3. Запустите приложение, и оно найдёт все поддерживаемые устройства.
4. Коснитесь устройства, чтобы подключиться, и вы сможете отправлять ему текст или файлы.
5. Приложение поддерживает перетаскивание файлов и папок, чтобы отправить их на другие устройства.

Примечания:
1) Поиск устройств работает через групповую рассылку IGMP; убедитесь, что брандмауэр разрешает это приложение.
2) Перетаскивать можно несколько файлов сразу; папка отправляется целиком на устройство, удостоверение которого сохранено.

Вопросы присылайте нам: %3.</translation>
    </message>
</context>
</TS>
