<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk" sourcelanguage="en">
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
        <translation>Зашифровано. Ще не перевірено: порівняйте код перевірки, щоб переконатися.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Зашифровано й перевірено: ви порівняли код перевірки.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Посвідчення змінилося: нічого не надсилається, доки ви не довіритеся новому посвідченню.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Більше не зашифровано: пристрій тепер пропонує лише незашифроване з’єднання, і нічого не надсилається, доки ви цього не дозволите.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Не зашифровано: ви дозволили незашифроване з’єднання.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Зашифровано, не перевірено</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Зашифровано й перевірено</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Посвідчення змінилося</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Більше не зашифровано</translation>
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
        <translation>Додати за адресою</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>IPv4-адреса пристрою, якого пошук не знаходить, наприклад в іншій підмережі. Її шукають зараз і щоразу, коли %1 виконує пошук.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>IPv4-адреса</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Додати</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Додані адреси:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Додані адреси</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Забути</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Припинити пошук вибраної адреси (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>Введіть IPv4-адресу, наприклад %1.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>Пошук %1: пристрій з’явиться в списку, коли відповість.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 більше не шукається.</translation>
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
        <translation>Копіювати</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Виділити все</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Видалити всю історію чату</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Перевірити…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Назад до списку пристроїв (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Більше</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>Не вдалося зберегти повідомлення в історії, тому його не надіслано.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>Не вдалося зберегти пропозицію файлу %1 в історії, тому її не надіслано.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 немає серед файлів, запропонованих звідси: виберіть його знову, щоб запропонувати.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>Не надіслано: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>Надіслати без шифрування?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 раніше спілкувався захищено, а тепер пропонує лише незашифроване з’єднання, тому ваше повідомлення не надіслано. Надіслати його без шифрування? Будь-хто в мережі зможе його прочитати, і отримати його може не %1.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>Не надсилати</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Надіслати без шифрування</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Не зашифровано: ще не було зв’язку захищеним каналом.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Гаразд</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Підключитися знову</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Сповіщення</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>Видалити всю історію чату?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>Можна лише один файл</translation>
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
        <translation>Відкрити розмову</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Надіслано</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Доставлено</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Переглянуто</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Не доставлено</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>Активуйте, щоб надіслати повідомлення знову</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>Очікує на пристрій з %1</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>Немає на зв’язку</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>Немає на зв’язку: востаннє о %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n непрочитане</numerusform>
            <numerusform>%n непрочитані</numerusform>
            <numerusform>%n непрочитаних</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>немає на зв’язку</translation>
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
        <translation>iPhone або iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>комп’ютер</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n очікує надсилання</numerusform>
            <numerusform>%n очікують надсилання</numerusform>
            <numerusform>%n очікують надсилання</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>Пристрої</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>Знову шукати в мережі (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Оновити</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Налаштування</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Додати за адресою… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Додати за адресою…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Пристроїв ще не знайдено. Пристрій з іншої мережі можна додати за його адресою.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Немає мережевого з’єднання: інші пристрої не можна знайти.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>Не вдалося запустити пошук пристроїв: його мережевий порт зайнятий.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>Перебіг завантаження</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Скасувати завантаження</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>Зберегти в «Завантаження»</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Зберегти файл у теку завантажень, з показом перебігу й докачуванням</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Спробувати знову</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Відкрити</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Показати в теці</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>Скасувати завантаження й видалити частковий файл</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Запуск…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 з %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Перервано: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Помилка: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Збережено як %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/с</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>залишилася %n секунда</numerusform>
            <numerusform>залишилося %n секунди</numerusform>
            <numerusform>залишилося %n секунд</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>залишилася %n хвилина</numerusform>
            <numerusform>залишилося %n хвилини</numerusform>
            <numerusform>залишилося %n хвилин</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>залишилося %1 год %2 хв</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продовжити</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 було збережено, але його більше немає в теці</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n файл, %1</numerusform>
            <numerusform>%n файли, %1</numerusform>
            <numerusform>%n файлів, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>Ваше повідомлення не надіслано.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>Посвідчення %1 знову змінилося, поки це було на екрані: код нижче новий. Порівняйте його з кодом, який %1 показує у своєму вікні «Перевірити…», перш ніж довіритися:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>Посвідчення %1 змінилося: нічого не буде надіслано, доки ви не довіритеся новому посвідченню. Перед цим порівняйте цей код із кодом, який %1 показує у своєму вікні «Перевірити…»:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Довіряти новому посвідченню</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 раніше спілкувався захищено, а тепер пропонує лише незашифроване з’єднання: нічого не буде надіслано, якщо ви цього не дозволите.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Дозволити без шифрування</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Код перевірки нового посвідчення %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Усі файли (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Повідомлення</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Надіслати файл</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>Запропонувати файл %1</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Надіслати (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Надіслати</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Повідомлення для %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>MQTT-брокер майданчика у вигляді mqtts://хост:порт</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>Файл центру, що підписав сертифікат брокера; порожньо: сертифікату довіряють першого разу</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>Сертифікат, виданий майданчиком цьому пристрою; порожньо: власний сертифікат пристрою</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Лише якщо брокер його запитує</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>Пароль ніколи не зберігається: введіть його знову після перезапуску RYVO</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Під'єднати</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Зв'язуватися з довіреними пристроями на інших майданчиках через цей брокер</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Вимкнути</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Більше не використовувати брокер</translation>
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
        <translation>Сертифікат:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Ім'я користувача:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Зв'язок майданчиків: вимкнено</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Зв'язок майданчиків: під'єднання до %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Зв'язок майданчиків: під'єднання до %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Зв'язок майданчиків: під'єднано до %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Зв'язок майданчиків: відмова від %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 і далі працює в системному лотку та отримує повідомлення. Щоб вийти, виберіть «Вийти» в меню значка або натисніть Ctrl+Q у вікні.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Нове повідомлення</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Збережено: %1</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Файл збережено</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>не перевірено</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Це повідомлення прийшло не захищеним каналом від посвідчення, яке цей пристрій знає для відправника: можливо, воно не від нього.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Надіслати знову</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Показати все (%n символ)</numerusform>
            <numerusform>Показати все (%n символи)</numerusform>
            <numerusform>Показати все (%n символів)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Копіювати все</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>Запропоновано файл %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Завантажити %1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>Отримано пристроєм %1 о %2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Копіювати текст</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Копіювати назву файлу</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Завантажити</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Ви</translation>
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
        <translation>Скасувати надсилання</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>Надсилання %1: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Зберегти всі</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>Файли: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Файли: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>через %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Це повідомлення прийшло через брокер зв'язку майданчиків, запечатане для цього пристрою</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Повідомлення</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Завантаження давніших повідомлень…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Завантаження новіших повідомлень…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Немає захищеного каналу</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>Посвідчення цього пристрою для захищеного каналу не можна використати, тому повідомлення й файли йдуть без шифрування, а пристроям, які раніше спілкувалися з ним захищено, нічого не надсилається.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Посвідчення пристроїв не перевіряються</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>Збережені посвідчення ваших пристроїв не вдається прочитати, тому в цьому сеансі жодне посвідчення не перевіряється: раніше перевірений пристрій не буде впізнано, те, що він надсилає захищено, позначається як неперевірене, і нові посвідчення не зберігаються.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 у соціальних мережах</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Довідка</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Інші дії</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Месенджер для локальної мережі.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Перевірка мережі</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Назад до налаштувань (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Звіт про перевірку мережі</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Перевірити знову</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Надіслати файли</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 і ще %n</numerusform>
            <numerusform>%1 і ще %n</numerusform>
            <numerusform>%1 і ще %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>Запропонувати %1 пристрою:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Пристрої</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Запропонувати</translation>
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
        <translation>Пошук пристроїв</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>Інші підмережі для пошуку:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Діапазони адрес для пошуку</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Діапазон адрес, який додати</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Підмережа у вигляді адреса/префікс, не більше /22; її пристрої шукаються через unicast</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Додати</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Вилучити</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Більше не шукати у вибраному діапазоні</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>Не вдалося прочитати діапазони: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>Діапазон не додано: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>Діапазон не вилучено: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>Пошук у повідомленнях</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Підготовка історії до пошуку: %1%</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>Пошук в історії неможливий: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Жодне повідомлення не містить цих слів.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>не перевірено</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Це повідомлення прийшло не захищеним каналом від посвідчення, яке цей пристрій знає для відправника: можливо, воно не від нього.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Налаштування</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Назад до списку пристроїв (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Назва пристрою:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Назва пристрою</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>Назва, яку бачать інші пристрої; натисніть Enter, щоб зберегти</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Показувати сповіщення про нові повідомлення на робочому столі</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Показуються, коли вікно у фоні</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>Назву не збережено: %1. Інші пристрої й далі бачать попередню назву.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Повідомляти адреси довіреним пристроям</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>Пристрої з інших підмереж знаходять одне одного через пристрої, яким довіряють обидва</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Перевірка мережі…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>Що цей пристрій бачить у мережі і чому інших пристроїв може не бути</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Цей пристрій</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Сповіщення</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>Показувати в них текст повідомлення</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Повідомляти відправника, що я побачив його повідомлення</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Вимкнено: сповіщення називає лише відправника</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>Налаштування сповіщень не збережено: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Мережа</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файли</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>Зберігати завантаження в:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Вибрати…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>Вибрати теку для завантажень</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>Теку завантажень не збережено: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Робота</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Працювати в лотку після закриття вікна</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>На цьому робочому столі немає лотка: закриття вікна завершує програму</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>Повідомлення й далі надходять; вийти можна з меню значка або через Ctrl+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>Налаштування лотка не збережено: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Запускати під час входу в систему, у лотку</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>Створює або вилучає %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>Запуск під час входу в систему не змінено: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>Показати %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Вийти</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n непрочитане повідомлення</numerusform>
            <numerusform>%1: %n непрочитані повідомлення</numerusform>
            <numerusform>%1: %n непрочитаних повідомлень</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Запустіть програму один раз із --new-identity, щоб створити нове посвідчення (старий файл збережеться як identity.pem.old).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>Перевірити %1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Код перевірки</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Відбиток цього пристрою</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>Зв’язку з %1 захищеним каналом ще не було, тому порівнювати нічого. Щойно йому піде зашифроване повідомлення, тут з’явиться його код.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>Повідомлення з %1 зашифровані. Ви ще не перевірили його посвідчення.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Перевірено: ви порівняли цей код із %1.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>Посвідчення %1 змінилося. Це код його нового посвідчення: порівняйте його, перш ніж вибрати «Довіряти новому посвідченню» в розмові.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 раніше спілкувався захищено, а тепер пропонує лише незашифроване з’єднання. Це код посвідчення, яке він мав.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>Ви дозволили незашифроване з’єднання з %1. Це код посвідчення, яке він мав, коли востаннє спілкувався захищено.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>Цей пристрій не має посвідчення для захищеного каналу, тому порівнювати нічого.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Код перевірки %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Порівняйте цей код із тим, який %1 показує у своєму вікні «Перевірити…», — особисто або телефоном, коли ви впізнаєте голос. Якщо на обох ті самі цифри, ваші повідомлення йдуть між вашими двома пристроями без посередників. Не порівнюйте його в повідомленні, надісланому через сам RYVO.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>Відбиток нового посвідчення %1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>Відбиток %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Немає</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Позначити як неперевірене</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Позначити як перевірене</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Автоматично зберігати файли з цього пристрою</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>Ласкаво просимо до %1</translation>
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
        <translation>%1 дає змогу Mac, Windows, Linux, Android/iPhone спілкуватися між собою, надсилати повідомлення й файли. Як користуватися застосунком:

1. Завантажте застосунки з %2.
2. Установіть їх на комп’ютер або телефон.
3. Запустіть застосунок, і він знайде всі підтримувані пристрої.
4. Торкніться пристрою, щоб підключитися, і ви зможете надсилати йому текст або файли.
5. Застосунок підтримує перетягування файлів і тек, щоб надіслати їх на інші пристрої.

Примітки:
1) Пошук пристроїв працює через групове розсилання IGMP; переконайтеся, що брандмауер дозволяє цей застосунок.
2) Перетягувати можна кілька файлів одночасно; теку надсилають цілою на пристрій, посвідчення якого збережено.

З питаннями звертайтеся до нас: %3.</translation>
    </message>
</context>
</TS>
