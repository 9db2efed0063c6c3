<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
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
        <translation>已加密。尚未验证：请比对验证码以确认。</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>已加密并已验证：你已比对过验证码。</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>身份已更改：在你信任新身份之前不会发送任何内容。</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>不再加密：对方现在只提供未加密的连接，在你允许之前不会发送任何内容。</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>未加密：你已允许未加密的连接。</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>已加密，未验证</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>已加密并已验证</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>身份已更改</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>不再加密</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>未加密</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>按地址添加</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>搜索找不到的设备的 IPv4 地址，例如位于其他子网的设备。现在以及每当 %1 搜索时都会搜索该地址。</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>IPv4 地址</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>已添加的地址：</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>已添加的地址</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>停止搜索所选地址 (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>请输入 IPv4 地址，例如 %1。</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>正在搜索 %1：设备应答后会出现在列表中。</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>已不再搜索 %1。</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>删除全部聊天记录</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>验证…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>返回设备列表 (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>消息无法保存到记录中，因此未发送。</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>%1 的分享无法保存到记录中，因此未发送。</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 不在本机分享的文件之中：请重新选择以分享它。</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>未发送：%1。</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>以未加密方式发送？</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 之前使用安全连接，现在只提供未加密的连接，因此你的消息未发送。要以未加密方式发送吗？网络上的任何人都可能读到它，而且接收它的可能不是 %1。</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>不发送</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>以未加密方式发送</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>未加密：尚未通过安全通道连接。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>重新连接</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>删除全部聊天记录？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>仅支持单个文件</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>文件 %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>new message read aloud: who: what</comment>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>ryvo::DBusNotificationSink</name>
    <message>
        <source>Open the conversation</source>
        <translation>打开对话</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>已发送</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>已送达</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>已读</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>未送达</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>激活以重新发送消息</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>自 %1 起等待对方</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>离开</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>离开：最后一次收到信号于 %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n 条未读</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>离开</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the parts of a device row read aloud</comment>
        <translation>，</translation>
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
        <translation>iPhone 或 iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>电脑</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n 条待发送</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>重新搜索网络 (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>按地址添加… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>按地址添加…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>尚未找到设备。其他网络中的设备可以按地址添加。</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>没有网络连接：无法找到其他设备。</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>设备搜索无法启动：其网络端口已被占用。</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>下载进度</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>取消下载</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>保存到“下载”</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>将文件保存到下载文件夹，显示进度并支持续传</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>取消下载并删除未完成的文件</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>正在开始…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>已中断：%1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失败：%1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>已另存为 %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/秒</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>剩余 %n 秒</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>剩余 %n 分钟</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>剩余 %1 小时 %2 分钟</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 已保存，但已不在其文件夹中</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n 个文件，%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>你的消息未发送。</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>显示期间 %1 的身份再次更改：下方的代码是新的。在信任之前，请将其与 %1 在其“验证…”对话框中显示的代码进行比对：</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>%1 的身份已更改：在你信任新身份之前，不会向其发送任何内容。在此之前，请将此代码与 %1 在其“验证…”对话框中显示的代码进行比对：</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>信任新身份</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 之前使用安全连接，现在只提供未加密的连接：除非你允许，否则不会向其发送任何内容。</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>允许未加密</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>新身份的验证码 %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>发送文件</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>向 %1 分享文件</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>发送 (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>发消息给 %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>站点的 MQTT 代理，格式为 mqtts://主机:端口</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>为代理证书签名的机构的文件；留空：首次连接时信任该证书</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>站点为此设备签发的证书；留空：使用此设备自己的证书</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>仅当代理要求时</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>密码从不保存：RYVO 重启后请重新输入</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>通过此代理联系其他站点上受信任的设备</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>停止使用代理</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>代理：</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>CA 文件：</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>证书：</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>站点链接：关闭</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>站点链接：正在连接 %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>站点链接：正在连接 %1（%2）</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>站点链接：已连接到 %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>站点链接：被 %1 拒绝（%2）</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 会继续在托盘中运行并接收消息。要退出，请在图标菜单中选择“退出”，或在窗口中按 Ctrl+Q。</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>新消息</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>已保存文件</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>未验证</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>此消息并非通过安全通道来自本设备所知的发送者身份：它可能不是对方发送的。</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>重新发送</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>显示全部（%n 个字符）</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>全部复制</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>分享的文件 %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>下载 %1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>已由 %1 于 %2 获取</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>复制文本</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>复制文件名</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>You</source>
        <translation>你</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>文件 %1</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <comment>who, when: what</comment>
        <translation>%1，%2：%3</translation>
    </message>
    <message>
        <source>%1, %2: %3, %4</source>
        <comment>who, when: what, mark</comment>
        <translation>%1，%2：%3，%4</translation>
    </message>
    <message>
        <source>Cancel sending</source>
        <translation>取消发送</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>正在发送给 %1：%2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>全部保存</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>文件：%1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>文件：%1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>经由 %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>此消息经站点链接的代理到达，已为此设备密封</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>正在加载更早的消息…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>正在加载更新的消息…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>没有安全通道</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>本设备用于安全通道的身份无法使用，因此消息和文件将以未加密方式传送，之前与其安全通信过的设备将不会收到任何内容。</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>未检查设备身份</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>无法读取为你的设备保存的身份，因此本次运行不会检查任何设备的身份：之前验证过的设备不会被识别，其安全发送的内容会被标记为未验证，也不会保存新的身份。</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 的社交媒体</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>更多选项</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>局域网即时通讯工具。</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>网络检查</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>返回设置 (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>网络检查报告</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>再次检查</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>发送文件</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 及另外 %n 个</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>将 %1 提供给：</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>提供</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>正在搜索设备</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>要搜索的其他子网：</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>搜索的地址范围</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>要添加的地址范围</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>以 地址/前缀 表示的子网，最大 /22；其中的设备通过单播查找</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>停止搜索所选范围</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>无法读取范围：%1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>未添加范围：%1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>未移除范围：%1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>搜索消息</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>正在为搜索准备记录：%1%</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>无法搜索记录：%1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>没有包含这些词的消息。</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>未验证</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>此消息并非通过安全通道来自本设备所知的发送者身份：它可能不是对方发送的。</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>返回设备列表 (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>设备名称：     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>设备名称</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>其他设备看到的名称；按 Enter 保存</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>为新消息显示桌面通知</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>在窗口处于后台时显示</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>名称未保存：%1。其他设备仍看到之前的名称。</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>与受信任的设备共享地址</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>其他子网中的设备可通过双方都信任的设备互相找到</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>网络检查…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>此设备所见的网络，以及其他设备可能不出现的原因</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>此设备</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>在通知中显示消息内容</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>看到消息后告知发送者</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>关闭时，通知只显示发送者</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>通知设置未保存：%1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>下载保存到：</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>选择下载文件夹</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>下载文件夹未保存：%1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>关闭窗口后继续在托盘中运行</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>此桌面没有托盘：关闭窗口即退出</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>仍会接收消息；可从图标菜单或按 Ctrl+Q 退出</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>托盘设置未保存：%1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>登录时在托盘中启动</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>写入或删除 %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>登录时启动未更改：%1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>显示 %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1：%n 条未读消息</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>使用 --new-identity 启动一次程序即可创建新身份（旧文件会保留为 identity.pem.old）。</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>验证 %1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>验证码</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>本设备的指纹</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>尚未通过安全通道连接到 %1，因此没有可比对的代码。一旦有加密消息发送给对方，其代码就会显示在这里。</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>与 %1 的消息已加密。你尚未验证其身份。</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>已验证：你已将此代码与 %1 比对。</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>%1 的身份已更改。这是其新身份的代码：在对话中选择“信任新身份”之前请先比对。</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 之前使用安全连接，现在只提供未加密的连接。这是其原有身份的代码。</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>你已允许与 %1 的未加密连接。这是其上次安全通信时的身份代码。</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>本设备没有用于安全通道的身份，因此没有可比对的代码。</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>验证码 %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>请当面或在能听出对方声音的通话中，将此代码与 %1 在其“验证…”对话框中显示的代码进行比对。如果两者显示相同的数字，你的消息就在你的两台设备之间直接传送，中间没有任何人。不要通过 RYVO 本身发送的消息来比对。</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>%1 新身份的指纹</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>%1 的指纹</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>标记为未验证</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>标记为已验证</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>自动保存来自此设备的文件</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>欢迎使用 %1</translation>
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
        <translation>%1 让 Mac、Windows、Linux、Android/iPhone 之间互相通信，发送消息或文件。使用本应用：

1. 请从 %2 下载应用。
2. 将其安装在电脑或手机上。
3. 运行应用，它会发现所有支持的设备。
4. 点按一个设备进行连接，即可向该设备发送文本或文件。
5. 应用支持拖放文件和文件夹以发送给其他设备。

注意：
1) 设备发现基于 IGMP 组播，请确保防火墙允许本应用。
2) 拖放功能一次可以发送多个文件；文件夹会整个发送到身份已保存的设备。

如有任何问题，请联系我们：%3。</translation>
    </message>
</context>
</TS>
