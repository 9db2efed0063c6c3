<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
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
        <translation>암호화됨. 아직 확인되지 않음: 확실히 하려면 확인 코드를 비교하세요.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>암호화되고 확인됨: 확인 코드를 비교했습니다.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>신원이 바뀜: 새 신원을 신뢰할 때까지 아무것도 보내지 않습니다.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>더 이상 암호화되지 않음: 이제 암호화되지 않은 연결만 제공하며, 허용할 때까지 아무것도 보내지 않습니다.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>암호화되지 않음: 암호화되지 않은 연결을 허용했습니다.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>암호화됨, 확인되지 않음</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>암호화되고 확인됨</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>신원이 바뀜</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>더 이상 암호화되지 않음</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>암호화되지 않음</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>주소로 추가</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>검색으로 찾을 수 없는 기기(예: 다른 서브넷에 있는 기기)의 IPv4 주소입니다. 지금, 그리고 %1이(가) 검색할 때마다 검색합니다.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>IPv4 주소</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>추가한 주소:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>추가한 주소</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>선택한 주소 검색 중지 (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>%1 같은 IPv4 주소를 입력하세요.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>%1 검색 중: 기기가 응답하면 목록에 표시됩니다.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1은(는) 더 이상 검색하지 않습니다.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>대화 기록 모두 삭제</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>확인…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>기기 목록으로 돌아가기 (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>메시지를 기록에 저장할 수 없어서 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>%1 제공 내용을 기록에 저장할 수 없어서 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1은(는) 여기에서 제공한 파일이 아닙니다: 제공하려면 다시 선택하세요.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>보내지 못함: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>암호화하지 않고 보낼까요?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1은(는) 전에는 안전하게 통신했지만 지금은 암호화되지 않은 연결만 제공하므로 메시지를 보내지 않았습니다. 암호화하지 않고 보낼까요? 네트워크의 누구나 읽을 수 있고, 받는 쪽이 %1이(가) 아닐 수도 있습니다.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>보내지 않기</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>암호화하지 않고 보내기</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>암호화되지 않음: 아직 보안 채널로 연결되지 않았습니다.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>다시 연결</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>대화 기록을 모두 삭제할까요?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>파일은 하나만 지원됩니다</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>파일 %1</translation>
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
        <translation>대화 열기</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>보냄</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>전달됨</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>읽음</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>전달되지 않음</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>메시지를 다시 보내려면 실행하세요</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>%1부터 상대를 기다리는 중</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>자리 비움</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>자리 비움: 마지막 응답 %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>읽지 않음 %n개</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>자리 비움</translation>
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
        <translation>iPhone 또는 iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>컴퓨터</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>전송 대기 %n개</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>기기</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>네트워크 다시 검색 (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>새로 고침</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>주소로 추가… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>주소로 추가…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>아직 찾은 기기가 없습니다. 다른 네트워크의 기기는 주소로 추가할 수 있습니다.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>네트워크 연결 없음: 다른 기기를 찾을 수 없습니다.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>기기 검색을 시작할 수 없습니다: 네트워크 포트가 사용 중입니다.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>다운로드 진행률</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>다운로드 취소</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>다운로드에 저장</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>진행률 표시와 이어받기를 지원하며 파일을 다운로드 폴더에 저장</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>폴더에서 보기</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>다운로드를 취소하고 일부만 받은 파일 삭제</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>시작하는 중…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>중단됨: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>실패: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>%1(으)로 저장됨</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/초</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>%n초 남음</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>%n분 남음</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>%1시간 %2분 남음</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>이어받기</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1을(를) 저장했지만 더 이상 폴더에 없습니다</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>파일 %n개, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>메시지를 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>이 내용이 표시되는 동안 %1의 신원이 다시 바뀌었습니다: 아래 코드는 새 코드입니다. 신뢰하기 전에 %1이(가) 자신의 &quot;확인…&quot; 대화 상자에 표시하는 코드와 비교하세요:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>%1의 신원이 바뀌었습니다: 새 신원을 신뢰할 때까지 아무것도 보내지 않습니다. 그 전에 이 코드를 %1이(가) 자신의 &quot;확인…&quot; 대화 상자에 표시하는 코드와 비교하세요:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>새 신원 신뢰</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1은(는) 전에는 안전하게 통신했지만 지금은 암호화되지 않은 연결만 제공합니다: 허용하지 않는 한 아무것도 보내지 않습니다.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>암호화 없이 허용</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>새 신원의 확인 코드 %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>메시지</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>파일 보내기</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>%1에 파일 제공</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>보내기 (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>보내기</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>%1에게 메시지</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>사이트의 MQTT 브로커 (mqtts://호스트:포트)</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>브로커 인증서에 서명한 인증 기관의 파일. 비워 두면 처음 연결할 때 인증서를 신뢰합니다</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>사이트가 이 기기에 발급한 인증서. 비워 두면 이 기기 자체의 인증서</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>브로커가 요구할 때만</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>비밀번호는 저장되지 않습니다. RYVO를 다시 시작한 뒤 다시 입력하세요</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>이 브로커를 통해 다른 사이트의 신뢰하는 기기에 연결합니다</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>끄기</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>브로커 사용을 중지합니다</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>브로커:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>CA 파일:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>인증서:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>사용자 이름:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>비밀번호:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>사이트 링크: 꺼짐</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>사이트 링크: %1에 연결 중</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>사이트 링크: %1에 연결 중 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>사이트 링크: %1에 연결됨</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>사이트 링크: %1이(가) 거부함 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1은(는) 트레이에서 계속 실행되며 메시지를 계속 받습니다. 종료하려면 아이콘 메뉴에서 종료를 선택하거나 창에서 Ctrl+Q를 누르세요.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>새 메시지</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 저장됨</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>파일 저장됨</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>확인되지 않음</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>이 메시지는 이 기기가 알고 있는 보낸 사람의 신원에서 보안 채널을 통해 오지 않았습니다: 보낸 사람이 보낸 것이 아닐 수 있습니다.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>다시 보내기</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>모두 보기(%n자)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>모두 복사</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>제공된 파일 %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>%1 다운로드</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>%1이(가) %2에 가져감</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>텍스트 복사</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>파일 이름 복사</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>You</source>
        <translation>나</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>파일 %1</translation>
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
        <translation>전송 취소</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>%1에게 보내는 중: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>모두 저장</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>파일: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>파일: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>%1 경유</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>이 메시지는 사이트 링크의 브로커를 거쳐 이 기기용으로 봉인되어 도착했습니다</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>메시지</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>이전 메시지를 불러오는 중…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>최신 메시지를 불러오는 중…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>보안 채널 없음</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>이 기기의 보안 채널용 신원을 사용할 수 없어 메시지와 파일이 암호화되지 않은 채 전송되며, 전에 이 기기와 안전하게 통신한 기기에는 아무것도 보내지 않습니다.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>기기 신원을 확인하지 않음</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>기기에 대해 저장된 신원을 읽을 수 없어 이번 실행에서는 어떤 신원도 확인하지 않습니다: 전에 확인한 기기를 알아보지 못하고, 안전하게 보낸 내용은 확인되지 않음으로 표시되며, 새 신원은 저장되지 않습니다.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>소셜 미디어의 %1</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>추가 옵션</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>로컬 네트워크용 메신저입니다.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>네트워크 점검</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>설정으로 돌아가기 (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>네트워크 점검 보고서</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>다시 점검</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>파일 보내기</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 외 %n개</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>%1을(를) 제공할 대상:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>기기</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>제공</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>기기 검색 중</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>검색할 다른 서브넷:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>검색하는 주소 범위</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>추가할 주소 범위</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>주소/접두사 형식의 서브넷(최대 /22). 그 안의 기기를 유니캐스트로 찾습니다</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>선택한 범위 검색 중지</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>범위를 읽을 수 없습니다: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>범위를 추가하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>범위를 제거하지 못했습니다: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>메시지 검색</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>검색을 위해 기록 준비 중: %1%</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>기록을 검색할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>이 단어가 포함된 메시지가 없습니다.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>확인되지 않음</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>이 메시지는 이 기기가 알고 있는 보낸 사람의 신원에서 보안 채널을 통해 오지 않았습니다: 보낸 사람이 보낸 것이 아닐 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>기기 목록으로 돌아가기 (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>기기 이름:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>기기 이름</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>다른 기기에 보이는 이름입니다. 저장하려면 Enter 키를 누르세요</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>새 메시지에 대한 데스크톱 알림 표시</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>창이 백그라운드에 있을 때 표시됩니다</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>이름을 저장하지 못했습니다: %1. 다른 기기에는 이전 이름이 계속 표시됩니다.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>신뢰하는 기기와 주소 공유</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>다른 서브넷의 기기들이 서로 신뢰하는 기기를 통해 서로를 찾습니다</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>네트워크 점검…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>이 기기가 보는 네트워크와 다른 기기가 보이지 않을 수 있는 이유</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>이 기기</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>알림에 메시지 내용 표시</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>메시지를 봤을 때 보낸 사람에게 알리기</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>끄면 알림에 보낸 사람만 표시됩니다</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>알림 설정을 저장하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>네트워크</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>다운로드 저장 위치:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>선택…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>다운로드 폴더 선택</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>다운로드 폴더를 저장하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>실행</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>창을 닫아도 트레이에서 계속 실행</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>이 데스크톱에는 트레이가 없어 창을 닫으면 종료됩니다</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>메시지는 계속 수신됩니다. 아이콘 메뉴나 Ctrl+Q로 종료하세요</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>트레이 설정을 저장하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>로그인할 때 트레이에서 시작</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>%1 파일을 만들거나 지웁니다</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>로그인 시 시작을 바꾸지 못했습니다: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>%1 표시</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: 읽지 않은 메시지 %n개</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>새 신원을 만들려면 프로그램을 --new-identity 옵션으로 한 번 시작하세요 (이전 파일은 identity.pem.old로 보관됩니다).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>%1 확인</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>확인 코드</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>이 기기의 지문</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>%1에 아직 보안 채널로 연결되지 않아 비교할 코드가 없습니다. 암호화된 메시지가 전달되면 여기에 코드가 표시됩니다.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>%1과(와)의 메시지는 암호화되어 있습니다. 아직 신원을 확인하지 않았습니다.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>확인됨: 이 코드를 %1과(와) 비교했습니다.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>%1의 신원이 바뀌었습니다. 새 신원의 코드입니다: 대화에서 &quot;새 신원 신뢰&quot;를 선택하기 전에 비교하세요.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1은(는) 전에는 안전하게 통신했지만 지금은 암호화되지 않은 연결만 제공합니다. 이전 신원의 코드입니다.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>%1과(와)의 암호화되지 않은 연결을 허용했습니다. 마지막으로 안전하게 통신했을 때의 신원 코드입니다.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>이 기기에는 보안 채널용 신원이 없어 비교할 코드가 없습니다.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>확인 코드 %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>이 코드를 %1이(가) 자신의 &quot;확인…&quot; 대화 상자에 표시하는 코드와 직접 만나거나 목소리를 아는 통화에서 비교하세요. 둘 다 같은 숫자를 표시하면 메시지는 중간에 아무도 없이 두 기기 사이에서만 오갑니다. RYVO 자체로 보낸 메시지로 비교하지 마세요.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>%1 새 신원의 지문</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>%1의 지문</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>확인되지 않음으로 표시</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>확인됨으로 표시</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>이 기기에서 받은 파일 자동으로 저장</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>%1에 오신 것을 환영합니다</translation>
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
        <translation>%1을(를) 사용하면 Mac, Windows, Linux, Android/iPhone이 서로 통신하고 메시지나 파일을 보낼 수 있습니다. 이 앱을 사용하려면:

1. %2에서 앱을 다운로드하세요.
2. 컴퓨터나 휴대폰에 설치하세요.
3. 앱을 실행하면 지원되는 모든 기기를 찾습니다.
4. 기기를 탭하여 연결하면 그 기기로 텍스트나 파일을 보낼 수 있습니다.
5. 파일과 폴더를 끌어다 놓아 다른 기기로 보낼 수 있습니다.

참고:
1) 기기 검색은 IGMP 멀티캐스트로 작동합니다. 방화벽에서 이 앱을 허용하세요.
2) 끌어다 놓기로 여러 파일을 한 번에 보낼 수 있으며, 폴더는 신원이 저장된 기기에 통째로 보내집니다.

문의 사항은 다음으로 연락하세요: %3.</translation>
    </message>
</context>
</TS>
