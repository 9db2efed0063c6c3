<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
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
        <translation>暗号化済み。未検証：確認のため検証コードを照合してください。</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>暗号化済み・検証済み：検証コードを照合済みです。</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>ID が変わりました：新しい ID を信頼するまで何も送信されません。</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>暗号化されなくなりました：相手は暗号化されていない接続のみを提供しており、許可するまで何も送信されません。</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>暗号化なし：暗号化されていない接続を許可しました。</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>暗号化済み・未検証</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>暗号化済み・検証済み</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>ID が変わりました</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>暗号化されなくなりました</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>暗号化なし</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>アドレスで追加</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>検索で見つからないデバイス（別のサブネットにあるものなど）の IPv4 アドレス。今すぐ、および %1 が検索するたびに検索されます。</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>IPv4 アドレス</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>追加したアドレス：</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>追加したアドレス</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>選択したアドレスの検索をやめる (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>%1 のような IPv4 アドレスを入力してください。</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>%1 を検索中：デバイスが応答すると一覧に表示されます。</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 は検索されなくなりました。</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>チャット履歴をすべて削除</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>検証…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>デバイス一覧に戻る (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>メッセージを履歴に保存できなかったため、送信されませんでした。</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>%1 の提供を履歴に保存できなかったため、送信されませんでした。</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 はここから提供しているファイルに含まれていません：提供するにはもう一度選択してください。</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>未送信：%1。</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>暗号化せずに送信しますか？</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 は以前は安全に通信していましたが、現在は暗号化されていない接続のみを提供しているため、メッセージは送信されませんでした。暗号化せずに送信しますか？ネットワーク上の誰でも読むことができ、受け取るのが %1 ではない可能性もあります。</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>送信しない</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>暗号化せずに送信</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>暗号化なし：まだ安全なチャネルで接続していません。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>再接続</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>チャット履歴をすべて削除しますか？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>一度に 1 つのファイルのみ対応しています</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>ファイル %1</translation>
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
        <translation>会話を開く</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>送信済み</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>配信済み</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>既読</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>未配信</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>メッセージを再送信するには実行してください</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>%1 から相手を待っています</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>不在</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>不在：最後の応答 %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>未読 %n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>不在</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the parts of a device row read aloud</comment>
        <translation>、</translation>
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
        <translation>iPhone または iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>コンピューター</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>送信待ち %n 件</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>ネットワークを再検索 (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>アドレスで追加… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>アドレスで追加…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>まだデバイスが見つかりません。別のネットワークのデバイスはアドレスで追加できます。</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>ネットワーク接続がありません：他のデバイスを見つけられません。</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>デバイス検索を開始できませんでした：ネットワークポートが使用中です。</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>ダウンロードの進行状況</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>ダウンロードをキャンセル</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>ダウンロードに保存</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>進行状況の表示と再開に対応して、ファイルをダウンロードフォルダーに保存</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>フォルダーに表示</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>ダウンロードをキャンセルして途中のファイルを削除</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>開始中…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>中断：%1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗：%1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>%1 として保存しました</translation>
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
            <numerusform>残り %n 秒</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>残り %n 分</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>残り %1 時間 %2 分</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 は保存されましたが、フォルダーにもうありません</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n 個のファイル、%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>メッセージは送信されませんでした。</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>表示中に %1 の ID が再び変わりました：下のコードは新しいものです。信頼する前に、%1 の「検証…」ダイアログに表示されるコードと照合してください：</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>%1 の ID が変わりました：新しい ID を信頼するまで何も送信されません。その前に、このコードを %1 の「検証…」ダイアログに表示されるコードと照合してください：</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>新しい ID を信頼</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 は以前は安全に通信していましたが、現在は暗号化されていない接続のみを提供しています：許可しない限り何も送信されません。</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>暗号化なしを許可</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>新しい ID の検証コード %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>ファイルを送信</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>%1 にファイルを提供</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>送信 (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>%1 へのメッセージ</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>拠点の MQTT ブローカー（mqtts://ホスト:ポート）</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>ブローカーの証明書に署名した認証局のファイル。空欄: 最初の接続で証明書を信頼します</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>拠点がこのデバイスに発行した証明書。空欄: このデバイス自身の証明書</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>ブローカーが求める場合のみ</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>パスワードは保存されません。RYVO の再起動後にもう一度入力してください</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>接続</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>このブローカーを通じて他の拠点の信頼済みデバイスに届けます</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>オフにする</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>ブローカーの使用をやめます</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>ブローカー:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>CA ファイル:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>証明書:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>ユーザー名:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>パスワード:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>拠点リンク: オフ</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>拠点リンク: %1 に接続中</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>拠点リンク: %1 に接続中（%2）</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>拠点リンク: %1 に接続済み</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>拠点リンク: %1 に拒否されました（%2）</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 はトレイで動作を続け、メッセージを受信し続けます。終了するには、アイコンのメニューで「終了」を選ぶか、ウィンドウで Ctrl+Q を押してください。</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>新しいメッセージ</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 を保存しました</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>ファイルを保存しました</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>未検証</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>このメッセージは、このデバイスが送信者について知っている ID から安全なチャネルで届いたものではありません：送信者本人からではない可能性があります。</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>再送信</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>すべて表示（%n 文字）</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>すべてコピー</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>提供されたファイル %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 をダウンロード</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>%1 が %2 に取得</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>テキストをコピー</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>ファイル名をコピー</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>You</source>
        <translation>自分</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>ファイル %1</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <comment>who, when: what</comment>
        <translation>%1、%2：%3</translation>
    </message>
    <message>
        <source>%1, %2: %3, %4</source>
        <comment>who, when: what, mark</comment>
        <translation>%1、%2：%3、%4</translation>
    </message>
    <message>
        <source>Cancel sending</source>
        <translation>送信を取り消す</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>%1 に送信中: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>すべて保存</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>ファイル: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>ファイル: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>%1 経由</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>このメッセージは拠点リンクのブローカーを通じて、このデバイス宛てに封印されて届きました</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>メッセージ</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>以前のメッセージを読み込み中…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>新しいメッセージを読み込み中…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>安全なチャネルがありません</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>このデバイスの安全なチャネル用 ID を使用できないため、メッセージとファイルは暗号化されずに送られ、以前に安全に通信していたデバイスには何も送信されません。</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>デバイスの ID を確認していません</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>デバイス用に保存された ID を読み込めないため、今回の実行ではどの ID も確認されません：以前に検証したデバイスは認識されず、安全に送信されたものは未検証として表示され、新しい ID は保存されません。</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>ソーシャルメディアの %1</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>その他のオプション</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>ローカルネットワーク向けのメッセンジャー。</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>ネットワーク診断</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>設定に戻る (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>ネットワーク診断の結果</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>もう一度診断</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>ファイルを送る</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 ほか %n 件</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>%1 を提供する相手:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>デバイス</translation>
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
        <translation>戻る</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>デバイスを検索中</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>検索する他のサブネット:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>検索するアドレス範囲</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>追加するアドレス範囲</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>アドレス/プレフィックス形式のサブネット（最大 /22）。その中のデバイスをユニキャストで探します</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>選択した範囲の検索をやめる</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>範囲を読み込めませんでした: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>範囲を追加できませんでした: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>範囲を削除できませんでした: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>メッセージを検索</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>検索用に履歴を準備中：%1%</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>履歴を検索できません：%1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>これらの語を含むメッセージはありません。</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>未検証</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>このメッセージは、このデバイスが送信者について知っている ID から安全なチャネルで届いたものではありません：送信者本人からではない可能性があります。</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>デバイス一覧に戻る (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>デバイス名：     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>デバイス名</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>他のデバイスに表示される名前。Enter キーで保存します</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>新しいメッセージのデスクトップ通知を表示</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>ウィンドウがバックグラウンドにあるときに表示されます</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>名前は保存されませんでした：%1。他のデバイスには以前の名前が表示されたままです。</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>信頼するデバイスとアドレスを共有</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>他のサブネットのデバイス同士が、双方が信頼するデバイスを通じて見つかります</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>ネットワーク診断…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>このデバイスから見えるネットワークと、他のデバイスが表示されない理由</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>このデバイス</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>通知にメッセージの本文を表示する</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>メッセージを見たことを送信者に知らせる</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>オフにすると、通知には送信者だけが表示されます</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>通知の設定を保存できませんでした: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>ネットワーク</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>ダウンロードの保存先:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>選択…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>ダウンロードの保存先フォルダーを選ぶ</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>ダウンロードフォルダーを保存できませんでした: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>動作</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>ウィンドウを閉じてもトレイで動作を続ける</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>このデスクトップにはトレイがありません。ウィンドウを閉じると終了します</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>メッセージは引き続き受信されます。アイコンのメニューまたは Ctrl+Q で終了します</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>トレイの設定を保存できませんでした: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>ログイン時にトレイで起動する</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>%1 を作成または削除します</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>ログイン時の起動を変更できませんでした: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>%1 を表示</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1：未読メッセージ %n 件</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>新しい ID を作成するには、プログラムを一度 --new-identity 付きで起動してください（古いファイルは identity.pem.old として保持されます）。</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>%1 を検証</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>検証コード</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>このデバイスのフィンガープリント</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>%1 とはまだ安全なチャネルで接続していないため、照合するコードがありません。暗号化されたメッセージが届くと、ここにコードが表示されます。</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>%1 とのメッセージは暗号化されています。まだ相手の ID を検証していません。</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>検証済み：このコードを %1 と照合しました。</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>%1 の ID が変わりました。これは新しい ID のコードです：会話で「新しい ID を信頼」を選ぶ前に照合してください。</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 は以前は安全に通信していましたが、現在は暗号化されていない接続のみを提供しています。これは以前の ID のコードです。</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>%1 との暗号化されていない接続を許可しました。これは最後に安全に通信したときの ID のコードです。</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>このデバイスには安全なチャネル用の ID がないため、照合するコードがありません。</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>検証コード %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>このコードを、%1 の「検証…」ダイアログに表示されるコードと、直接会うか声のわかる通話で照合してください。両方が同じ数字なら、メッセージは 2 台のデバイスの間だけでやり取りされ、間に誰もいません。RYVO 自体で送ったメッセージで照合しないでください。</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>%1 の新しい ID のフィンガープリント</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>%1 のフィンガープリント</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>未検証にする</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>検証済みにする</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>このデバイスからのファイルを自動的に保存する</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>%1 へようこそ</translation>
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
        <translation>%1 を使うと、Mac、Windows、Linux、Android/iPhone が互いに通信し、メッセージやファイルを送れます。このアプリの使い方：

1. %2 からアプリをダウンロードしてください。
2. コンピューターまたは電話にインストールします。
3. アプリを起動すると、対応するすべてのデバイスが見つかります。
4. デバイスをタップして接続すると、そのデバイスにテキストやファイルを送れます。
5. ファイルやフォルダーをドラッグ＆ドロップして他のデバイスに送ることができます。

注意：
1) デバイスの検出は IGMP マルチキャストを使います。ファイアウォールでこのアプリを許可してください。
2) ドラッグ＆ドロップでは一度に複数のファイルを送れます。フォルダーは、ID が保存されているデバイスにまとめて送られます。

ご質問はこちらまで：%3。</translation>
    </message>
</context>
</TS>
