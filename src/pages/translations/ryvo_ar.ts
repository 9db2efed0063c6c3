<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate as RTL for a language written right to left, LTR otherwise</comment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>TrustMark</name>
    <message>
        <source>Encrypted. Not verified yet: compare the verification code to be sure.</source>
        <translation>مشفّر. لم يُتحقَّق منه بعد: قارن رمز التحقق لتتأكد.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>مشفّر وتم التحقق منه: قارنت رمز التحقق.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>تغيّرت الهوية: لن يُرسَل شيء حتى تثق بالهوية الجديدة.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>لم يعد مشفّرًا: يعرض الجهاز الآن اتصالًا غير مشفّر فقط، ولن يُرسَل شيء حتى تسمح بذلك.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>غير مشفّر: سمحت باتصال غير مشفّر.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>مشفّر، لم يُتحقَّق منه</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>مشفّر وتم التحقق منه</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>تغيّرت الهوية</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>لم يعد مشفّرًا</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>غير مشفّر</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>إضافة بالعنوان</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>عنوان IPv4 لجهاز لا يعثر عليه البحث، مثلًا في شبكة فرعية أخرى. يُبحث عنه الآن وفي كل مرة يبحث فيها %1.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>عنوان IPv4</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>العناوين المضافة:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>العناوين المضافة</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>نسيان</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>إيقاف البحث عن العنوان المختار (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>أدخل عنوان IPv4 مثل %1.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>جارٍ البحث عن %1: يظهر الجهاز في القائمة عندما يرد.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>لم يعد يُبحث عن %1.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>تحديد الكل</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>حذف سجل المحادثة بالكامل</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>تحقّق…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>العودة إلى قائمة الأجهزة (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>المزيد</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>تعذّر حفظ الرسالة في السجل، لذلك لم تُرسَل.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>تعذّر حفظ عرض %1 في السجل، لذلك لم يُرسَل.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 ليس من الملفات المعروضة من هنا: اختره مرة أخرى لعرضه.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>لم تُرسَل: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>إرسال دون تشفير؟</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>كان %1 يتواصل بأمان من قبل، وهو الآن يعرض اتصالًا غير مشفّر فقط، لذلك لم تُرسَل رسالتك. هل تريد إرسالها دون تشفير؟ يمكن لأي شخص على الشبكة قراءتها، وقد لا يكون %1 هو من يستلمها.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>عدم الإرسال</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>إرسال دون تشفير</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>غير مشفّر: لم يُتوصَّل إليه عبر القناة الآمنة بعد.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>إعادة الاتصال</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>تنبيه</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>حذف سجل المحادثة بالكامل؟</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>يُدعم ملف واحد فقط</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>ملف %1</translation>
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
        <translation>فتح المحادثة</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>أُرسلت</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>سُلّمت</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>تمت المشاهدة</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>لم تُسلَّم</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>فعّل لإرسال الرسالة مرة أخرى</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>في انتظار الجهاز منذ %1</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>غائب</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>غائب: آخر ظهور عند %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n غير مقروءة</numerusform>
            <numerusform>رسالة واحدة غير مقروءة</numerusform>
            <numerusform>رسالتان غير مقروءتين</numerusform>
            <numerusform>%n رسائل غير مقروءة</numerusform>
            <numerusform>%n رسالة غير مقروءة</numerusform>
            <numerusform>%n رسالة غير مقروءة</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>غائب</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the parts of a device row read aloud</comment>
        <translation>، </translation>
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
        <translation>iPhone أو iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>حاسوب</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n بانتظار الإرسال</numerusform>
            <numerusform>%n بانتظار الإرسال</numerusform>
            <numerusform>%n بانتظار الإرسال</numerusform>
            <numerusform>%n بانتظار الإرسال</numerusform>
            <numerusform>%n بانتظار الإرسال</numerusform>
            <numerusform>%n بانتظار الإرسال</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>البحث في الشبكة مجددًا (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>إضافة بالعنوان… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>إضافة بالعنوان…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>لم يُعثر على أي جهاز بعد. يمكن إضافة جهاز في شبكة أخرى بعنوانه.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>لا يوجد اتصال بالشبكة: لا يمكن العثور على أجهزة أخرى.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>تعذّر بدء البحث عن الأجهزة: منفذ الشبكة الخاص به مستخدم.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>تقدّم التنزيل</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>إلغاء التنزيل</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>حفظ في التنزيلات</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>حفظ الملف في مجلد التنزيلات، مع عرض التقدم والاستئناف</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>إظهار في المجلد</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>إلغاء التنزيل وحذف الملف الجزئي</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>جارٍ البدء…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 من %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>توقّف: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>فشل: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>حُفظ باسم %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1٪</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/ث</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>بقي %n ثانية</numerusform>
            <numerusform>بقيت ثانية واحدة</numerusform>
            <numerusform>بقيت ثانيتان</numerusform>
            <numerusform>بقيت %n ثوانٍ</numerusform>
            <numerusform>بقيت %n ثانية</numerusform>
            <numerusform>بقيت %n ثانية</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>بقي %n دقيقة</numerusform>
            <numerusform>بقيت دقيقة واحدة</numerusform>
            <numerusform>بقيت دقيقتان</numerusform>
            <numerusform>بقيت %n دقائق</numerusform>
            <numerusform>بقيت %n دقيقة</numerusform>
            <numerusform>بقيت %n دقيقة</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>بقي %1 س %2 د</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>استئناف</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>حُفظ %1، لكنه لم يعد في مجلده</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n ملف، %1</numerusform>
            <numerusform>ملف واحد، %1</numerusform>
            <numerusform>ملفان، %1</numerusform>
            <numerusform>%n ملفات، %1</numerusform>
            <numerusform>%n ملفًا، %1</numerusform>
            <numerusform>%n ملف، %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>لم تُرسَل رسالتك.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>تغيّرت هوية %1 مرة أخرى أثناء عرض هذا: الرمز أدناه جديد. قارنه بالرمز الذي يعرضه %1 في نافذة «تحقّق…» الخاصة به قبل أن تثق به:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>تغيّرت هوية %1: لن يُرسَل إليه شيء حتى تثق بالهوية الجديدة. قبل ذلك، قارن هذا الرمز بالرمز الذي يعرضه %1 في نافذة «تحقّق…» الخاصة به:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>الثقة بالهوية الجديدة</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>كان %1 يتواصل بأمان من قبل، وهو الآن يعرض اتصالًا غير مشفّر فقط: لن يُرسَل إليه شيء ما لم تسمح بذلك.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>السماح دون تشفير</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>رمز التحقق للهوية الجديدة %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>كل الملفات (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>رسالة</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>إرسال ملف</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>عرض ملف على %1</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>إرسال (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>رسالة إلى %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>وسيط MQTT الخاص بالموقع، بصيغة mqtts://host:port</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>ملف الجهة التي وقّعت شهادة الوسيط؛ فارغ: يُوثق بالشهادة في المرة الأولى</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>الشهادة التي أصدرها الموقع لهذا الجهاز؛ فارغ: شهادة هذا الجهاز نفسه</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>فقط إذا طلبه الوسيط</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>لا تُحفظ كلمة المرور أبدًا: أدخلها مجددًا بعد إعادة تشغيل RYVO</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>اتصال</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>الوصول إلى الأجهزة الموثوقة في مواقع أخرى عبر هذا الوسيط</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>التوقف عن استخدام الوسيط</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>الوسيط:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>ملف CA:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>الشهادة:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>اسم المستخدم:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>كلمة المرور:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>رابط الموقع: متوقف</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>رابط الموقع: جارٍ الاتصال بـ %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>رابط الموقع: جارٍ الاتصال بـ %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>رابط الموقع: متصل بـ %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>رابط الموقع: رفضه %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>يواصل %1 العمل في صينية النظام ويستقبل الرسائل. للخروج، اختر «إنهاء» من قائمة الأيقونة أو اضغط Ctrl+Q في النافذة.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>رسالة جديدة</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>تم حفظ %1</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>تم حفظ ملف</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>لم يُتحقَّق منها</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>لم تصل هذه الرسالة عبر القناة الآمنة من الهوية التي يعرفها هذا الجهاز لمرسلها: ربما ليست منه.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>إرسال مرة أخرى</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>عرض الكل (%n حرف)</numerusform>
            <numerusform>عرض الكل (حرف واحد)</numerusform>
            <numerusform>عرض الكل (حرفان)</numerusform>
            <numerusform>عرض الكل (%n أحرف)</numerusform>
            <numerusform>عرض الكل (%n حرفًا)</numerusform>
            <numerusform>عرض الكل (%n حرف)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>نسخ الكل</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>ملف معروض %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>تنزيل %1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>جلبه %1 عند %2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>نسخ النص</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>نسخ اسم الملف</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>تنزيل</translation>
    </message>
    <message>
        <source>You</source>
        <translation>أنت</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>ملف %1</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <comment>who, when: what</comment>
        <translation>%1، %2: %3</translation>
    </message>
    <message>
        <source>%1, %2: %3, %4</source>
        <comment>who, when: what, mark</comment>
        <translation>%1، %2: %3، %4</translation>
    </message>
    <message>
        <source>Cancel sending</source>
        <translation>إلغاء الإرسال</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>جارٍ الإرسال إلى %1: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>حفظ الكل</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>الملفات: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>الملفات: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>عبر %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>وصلت هذه الرسالة عبر وسيط رابط الموقع، مختومة لهذا الجهاز</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>الرسائل</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>جارٍ تحميل الرسائل الأقدم…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>جارٍ تحميل الرسائل الأحدث…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>لا توجد قناة آمنة</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>لا يمكن استخدام هوية هذا الجهاز للقناة الآمنة، لذلك تُرسَل الرسائل والملفات دون تشفير، ولا يُكتب إلى الأجهزة التي تواصلت معه بأمان من قبل.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>لم يُتحقَّق من هويات الأجهزة</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>تتعذّر قراءة الهويات المحفوظة لأجهزتك، لذلك لا يُتحقَّق من هوية أي جهاز في هذا التشغيل: لن يُتعرَّف على جهاز تحققت منه من قبل، وما يرسله بأمان يُعلَّم بأنه لم يُتحقَّق منه، ولا تُحفظ أي هوية جديدة.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 على وسائل التواصل الاجتماعي</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>المساعدة</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>خيارات أخرى</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>تطبيق مراسلة للشبكة المحلية.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>فحص الشبكة</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>العودة إلى الإعدادات (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>تقرير فحص الشبكة</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>افحص مجددًا</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>إرسال ملفات</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 ولا ملفات أخرى (%n)</numerusform>
            <numerusform>%1 وملف آخر (%n)</numerusform>
            <numerusform>%1 وملفان آخران (%n)</numerusform>
            <numerusform>%1 و%n ملفات أخرى</numerusform>
            <numerusform>%1 و%n ملفًا آخر</numerusform>
            <numerusform>%1 و%n ملف آخر</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>عرض %1 على:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>الأجهزة</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>عرض</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>جارٍ البحث عن الأجهزة</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>شبكات فرعية أخرى للبحث فيها:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>نطاقات العناوين التي يُبحث فيها</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>نطاق العناوين المراد إضافته</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>شبكة فرعية بصيغة عنوان/بادئة، /22 على الأكثر؛ يُبحث عن أجهزتها بالإرسال الأحادي</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>التوقف عن البحث في النطاق المحدد</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>تعذرت قراءة النطاقات: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>لم يُضف النطاق: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>لم يُزل النطاق: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>البحث في الرسائل</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>جارٍ تجهيز السجل للبحث: %1٪</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>لا يمكن البحث في السجل: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>لا توجد رسالة تحتوي على هذه الكلمات.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>لم يُتحقَّق منها</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>لم تصل هذه الرسالة عبر القناة الآمنة من الهوية التي يعرفها هذا الجهاز لمرسلها: ربما ليست منه.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>العودة إلى قائمة الأجهزة (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>اسم الجهاز:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>اسم الجهاز</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>الاسم الذي تراه الأجهزة الأخرى؛ اضغط Enter لحفظه</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>إظهار إشعارات سطح المكتب للرسائل الجديدة</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>تظهر عندما تكون النافذة في الخلفية</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>لم يُحفظ الاسم: %1. ما زالت الأجهزة الأخرى ترى الاسم السابق.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>مشاركة العناوين مع الأجهزة الموثوقة</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>تجد الأجهزة في الشبكات الفرعية الأخرى بعضها عبر الأجهزة التي يثق بها كلاهما</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>فحص الشبكة…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>ما يراه هذا الجهاز من الشبكة، ولماذا قد لا تظهر أجهزة أخرى</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>هذا الجهاز</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>الإشعارات</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>إظهار نص الرسالة فيها</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>أخبر المرسل عندما أرى رسائله</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>عند الإيقاف، يذكر الإشعار المرسل فقط</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>لم يُحفظ إعداد الإشعارات: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>الشبكة</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>الملفات</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>حفظ التنزيلات في:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>اختيار…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>اختيار مجلد التنزيلات</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>لم يُحفظ مجلد التنزيلات: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>التشغيل</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>مواصلة العمل في صينية النظام عند إغلاق النافذة</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>لا توجد صينية نظام في سطح المكتب هذا: إغلاق النافذة ينهي البرنامج</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>تظل الرسائل تصل؛ اخرج من قائمة الأيقونة أو باستخدام Ctrl+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>لم يُحفظ إعداد الصينية: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>البدء عند تسجيل الدخول، في الصينية</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>يكتب %1 أو يحذفه</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>لم يتغير البدء عند تسجيل الدخول: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>إظهار %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>إنهاء</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n رسالة غير مقروءة</numerusform>
            <numerusform>%1: رسالة واحدة غير مقروءة</numerusform>
            <numerusform>%1: رسالتان غير مقروءتين</numerusform>
            <numerusform>%1: %n رسائل غير مقروءة</numerusform>
            <numerusform>%1: %n رسالة غير مقروءة</numerusform>
            <numerusform>%1: %n رسالة غير مقروءة</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>شغّل البرنامج مرة واحدة مع ‎--new-identity لإنشاء هوية جديدة (يُحتفظ بالملف القديم باسم identity.pem.old).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>التحقق من %1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>رمز التحقق</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>بصمة هذا الجهاز</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>لم يُتوصَّل إلى %1 عبر القناة الآمنة بعد، لذلك لا يوجد رمز للمقارنة. بمجرد وصول رسالة مشفّرة إليه، يظهر رمزه هنا.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>الرسائل مع %1 مشفّرة. لم تتحقق من هويته بعد.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>تم التحقق: قارنت هذا الرمز مع %1.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>تغيّرت هوية %1. هذا رمز هويته الجديدة: قارنه قبل أن تختار «الثقة بالهوية الجديدة» في المحادثة.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>كان %1 يتواصل بأمان من قبل، وهو الآن يعرض اتصالًا غير مشفّر فقط. هذا رمز الهوية التي كانت لديه.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>سمحت باتصال غير مشفّر مع %1. هذا رمز الهوية التي كانت لديه عندما تواصل بأمان آخر مرة.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>ليست لهذا الجهاز هوية للقناة الآمنة، لذلك لا يوجد رمز للمقارنة.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>رمز التحقق %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>قارن هذا الرمز بالرمز الذي يعرضه %1 في نافذة «تحقّق…» الخاصة به، وجهًا لوجه أو في مكالمة تعرف فيها الصوت. إذا أظهر كلاهما الأرقام نفسها، فإن رسائلك تنتقل بين جهازيك ولا أحد بينهما. لا تقارنه في رسالة مرسلة عبر RYVO نفسه.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>بصمة الهوية الجديدة لـ %1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>بصمة %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>لا شيء</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>تعليم بأنه لم يُتحقَّق منه</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>تعليم بأنه تم التحقق منه</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>حفظ الملفات من هذا الجهاز تلقائيًا</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>مرحبًا بك في %1</translation>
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
        <translation>يتيح %1 لأجهزة Mac وWindows وLinux وAndroid/iPhone التواصل فيما بينها وإرسال الرسائل أو الملفات. لاستخدام هذا التطبيق:

1. نزّل التطبيقات من %2.
2. ثبّتها على الحاسوب أو الهاتف.
3. شغّل التطبيق وسيكتشف كل الأجهزة المدعومة.
4. المس جهازًا للاتصال به، ويمكنك عندها إرسال نص أو ملفات إليه.
5. يدعم التطبيق سحب الملفات والمجلدات وإفلاتها لإرسالها إلى أجهزة أخرى.

ملاحظات:
1) يعمل اكتشاف الأجهزة عبر البث المتعدد IGMP، لذا تأكد من أن جدار الحماية يسمح لهذا التطبيق.
2) يقبل السحب والإفلات عدة ملفات في آن واحد؛ ويُرسَل المجلد كاملًا إلى جهاز هويته محفوظة.

لأي سؤال تواصل معنا: %3.</translation>
    </message>
</context>
</TS>
