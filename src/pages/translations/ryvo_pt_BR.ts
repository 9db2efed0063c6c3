<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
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
        <translation>Criptografado. Ainda não verificado: compare o código de verificação para ter certeza.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Criptografado e verificado: você comparou o código de verificação.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Identidade alterada: nada é enviado até você confiar na nova identidade.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Não está mais criptografado: agora ele oferece só uma conexão sem criptografia, e nada é enviado até você permitir.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Sem criptografia: você permitiu uma conexão sem criptografia.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Criptografado, não verificado</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Criptografado e verificado</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Identidade alterada</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Não está mais criptografado</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Sem criptografia</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>Adicionar por endereço</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>O endereço IPv4 de um dispositivo que a busca não encontra, por exemplo em outra sub-rede. Ele é buscado agora e sempre que o %1 fizer uma busca.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>Endereço IPv4</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Endereços adicionados:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Endereços adicionados</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Esquecer</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Parar de buscar o endereço escolhido (Delete)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>Digite um endereço IPv4 como %1.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>Buscando %1: o dispositivo aparece na lista quando responder.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 não é mais buscado.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
</context>
<context>
    <name>ryvo::BubbleText</name>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Apagar todo o histórico da conversa</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Verificar…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Voltar à lista de dispositivos (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mais</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>Não foi possível salvar a mensagem no histórico, por isso ela não foi enviada.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>Não foi possível salvar a oferta de %1 no histórico, por isso ela não foi enviada.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 não está entre os arquivos oferecidos daqui: escolha-o de novo para oferecê-lo.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>Não enviado: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>Enviar sem criptografia?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 se comunicava antes com segurança e agora oferece só uma conexão sem criptografia, por isso sua mensagem não foi enviada. Enviar sem criptografia? Qualquer pessoa na rede poderia lê-la, e talvez não seja %1 quem a recebe.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>Não enviar</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Enviar sem criptografia</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Sem criptografia: ainda não alcançado pelo canal seguro.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Reconectar</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Delete all chat history?</source>
        <translation>Apagar todo o histórico da conversa?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>Só é possível um único arquivo</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>arquivo %1</translation>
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
        <translation>Abrir a conversa</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Enviada</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Entregue</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Visto</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Não entregue</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>Ative para enviar a mensagem de novo</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>Aguardando o dispositivo desde %1</translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceListModel</name>
    <message>
        <source>Away</source>
        <translation>Ausente</translation>
    </message>
    <message>
        <source>Away: last heard at %1</source>
        <translation>Ausente: último sinal às %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n não lida</numerusform>
            <numerusform>%n não lidas</numerusform>
        </translation>
    </message>
    <message>
        <source>away</source>
        <translation>ausente</translation>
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
        <translation>computador</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n aguardando envio</numerusform>
            <numerusform>%n aguardando envio</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::DeviceWidget</name>
    <message>
        <source>Devices</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Search the network again (F5)</source>
        <translation>Buscar na rede de novo (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Adicionar por endereço… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Adicionar por endereço…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Nenhum dispositivo encontrado ainda. Um dispositivo em outra rede pode ser adicionado pelo endereço.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Sem conexão de rede: não é possível encontrar outros dispositivos.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>A busca por dispositivos não pôde começar: a porta de rede dela está em uso.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>Progresso do download</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Cancelar download</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>Salvar em Downloads</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Salvar o arquivo na pasta de downloads, com progresso e retomada</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Tentar de novo</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Mostrar na pasta</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>Cancelar o download e apagar o arquivo parcial</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Iniciando…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Interrupted: %1</source>
        <translation>Interrompido: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Falhou: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Salvo como %1</translation>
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
            <numerusform>Falta %n s</numerusform>
            <numerusform>Faltam %n s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>Falta %n min</numerusform>
            <numerusform>Faltam %n min</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>Faltam %1 h %2 min</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 foi salvo, mas não está mais na pasta</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n arquivo, %1</numerusform>
            <numerusform>%n arquivos, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>Sua mensagem não foi enviada.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>A identidade de %1 mudou de novo enquanto isto era exibido: o código abaixo é novo. Compare-o com o que %1 mostra na janela “Verificar…” dele antes de confiar:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>A identidade de %1 mudou: nada é enviado a ele até você confiar na nova identidade. Antes disso, compare este código com o que %1 mostra na janela “Verificar…” dele:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Confiar na nova identidade</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 se comunicava antes com segurança e agora oferece só uma conexão sem criptografia: nada é enviado a ele a menos que você permita.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Permitir sem criptografia</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Código de verificação da nova identidade %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Enviar um arquivo</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>Oferecer um arquivo a %1</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Enviar (Enter)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Mensagem para %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>O broker MQTT do local, como mqtts://host:porta</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>O arquivo da autoridade que assinou o certificado do broker; vazio: o certificado é aceito na primeira vez</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>O certificado que o local emitiu para este dispositivo; vazio: o próprio deste dispositivo</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Somente se o broker pedir um</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>A senha nunca é salva: digite-a de novo depois que o RYVO reiniciar</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Alcançar dispositivos confiáveis de outros locais por este broker</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Desligar</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Parar de usar o broker</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>Broker:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>Arquivo CA:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificado:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Nome de usuário:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Senha:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Ligação de local: desligada</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Ligação de local: conectando a %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Ligação de local: conectando a %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Ligação de local: conectada a %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Ligação de local: recusada por %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 continua em execução na bandeja do sistema e ainda recebe mensagens. Para sair, escolha Sair no menu do ícone ou pressione Ctrl+Q na janela.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Nova mensagem</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 salvo</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Arquivo salvo</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>não verificada</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Esta mensagem não chegou pelo canal seguro a partir da identidade que este dispositivo conhece para o remetente: talvez não seja dele.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Enviar de novo</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Mostrar tudo (%n caractere)</numerusform>
            <numerusform>Mostrar tudo (%n caracteres)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Copiar tudo</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>Arquivo oferecido %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Baixar %1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>Baixado por %1 às %2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copiar texto</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Copiar nome do arquivo</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Baixar</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Você</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>arquivo %1</translation>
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
        <translation>Cancelar envio</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>Enviando para %1: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Salvar todos</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>Arquivos: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Arquivos: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>via %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Esta mensagem veio pelo broker da ligação de local, selada para este dispositivo</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Mensagens</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Carregando mensagens anteriores…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Carregando mensagens mais recentes…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Sem canal seguro</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>A identidade deste dispositivo para o canal seguro não pode ser usada, por isso mensagens e arquivos vão sem criptografia, e nada é enviado aos dispositivos que antes se comunicavam com ele com segurança.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Identidades dos dispositivos não verificadas</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>As identidades salvas dos seus dispositivos não podem ser lidas, por isso nenhuma identidade é conferida nesta sessão: um dispositivo que você verificou antes não é reconhecido, o que ele envia com segurança é marcado como não verificado, e nenhuma identidade nova é salva.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 nas redes sociais</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Mais opções</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Um mensageiro para a rede local.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Verificação da rede</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Voltar às configurações (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Relatório da verificação da rede</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Verificar de novo</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Enviar arquivos</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 e mais %n</numerusform>
            <numerusform>%1 e mais %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>Oferecer %1 para:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Oferecer</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
</context>
<context>
    <name>ryvo::ProgressIndicator</name>
    <message>
        <source>Searching for devices</source>
        <translation>Buscando dispositivos</translation>
    </message>
</context>
<context>
    <name>ryvo::RangesEditor</name>
    <message>
        <source>Other subnets to search:</source>
        <translation>Outras sub-redes a pesquisar:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Faixas de endereços pesquisadas</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Faixa de endereços a adicionar</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Uma sub-rede como endereço/prefixo, no máximo /22; seus dispositivos são procurados por unicast</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Parar de pesquisar a faixa escolhida</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>Não foi possível ler as faixas: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>A faixa não foi adicionada: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>A faixa não foi removida: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>Buscar mensagens</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Preparando o histórico para a busca: %1%</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>Não é possível buscar no histórico: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Nenhuma mensagem contém estas palavras.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>não verificada</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Esta mensagem não chegou pelo canal seguro a partir da identidade que este dispositivo conhece para o remetente: talvez não seja dele.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Voltar à lista de dispositivos (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Nome do dispositivo:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Nome do dispositivo</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>O nome que os outros dispositivos veem; pressione Enter para salvar</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Mostrar notificações da área de trabalho para novas mensagens</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Exibidas enquanto a janela está em segundo plano</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>O nome não foi salvo: %1. Os outros dispositivos continuam vendo o nome anterior.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Compartilhar endereços com dispositivos confiáveis</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>Dispositivos de outras sub-redes se encontram pelos dispositivos em que ambos confiam</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Verificação da rede…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>O que este dispositivo vê da rede e por que outros dispositivos podem não aparecer</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Este dispositivo</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificações</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>Mostrar o texto da mensagem nelas</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Avisar o remetente quando eu tiver visto as mensagens dele</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Desativado, uma notificação só nomeia o remetente</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>A configuração de notificações não foi salva: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Arquivos</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>Salvar downloads em:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Escolher…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>Escolher a pasta dos downloads</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>A pasta de downloads não foi salva: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Execução</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Continuar na bandeja do sistema quando a janela for fechada</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>Esta área de trabalho não tem bandeja do sistema: fechar a janela encerra o programa</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>As mensagens continuam chegando; saia pelo menu do ícone ou com Ctrl+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>A configuração da bandeja não foi salva: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Iniciar ao entrar na sessão, na bandeja</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>Grava ou remove %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>O início ao entrar na sessão não foi alterado: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>Mostrar %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n mensagem não lida</numerusform>
            <numerusform>%1: %n mensagens não lidas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Inicie o programa uma vez com --new-identity para criar uma nova identidade (o arquivo antigo é mantido como identity.pem.old).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>Verificar %1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Código de verificação</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Impressão digital deste dispositivo</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>%1 ainda não foi alcançado pelo canal seguro, por isso não há código para comparar. Assim que uma mensagem criptografada chegar a ele, o código aparecerá aqui.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>As mensagens com %1 são criptografadas. Você ainda não verificou a identidade dele.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Verificado: você comparou este código com %1.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>A identidade de %1 mudou. Este é o código da nova identidade: compare-o antes de escolher “Confiar na nova identidade” na conversa.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 se comunicava antes com segurança e agora oferece só uma conexão sem criptografia. Este é o código da identidade que ele tinha.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>Você permitiu uma conexão sem criptografia com %1. Este é o código da identidade que ele tinha na última vez que se comunicou com segurança.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>Este dispositivo não tem identidade para o canal seguro, por isso não há código para comparar.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Código de verificação %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Compare este código com o que %1 mostra na própria janela “Verificar…”, pessoalmente ou numa ligação em que você reconheça a voz. Se os dois mostrarem os mesmos dígitos, suas mensagens vão entre os seus dois dispositivos sem ninguém no meio. Não faça a comparação numa mensagem enviada pelo próprio RYVO.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>Impressão digital da nova identidade de %1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>Impressão digital de %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhuma</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Marcar como não verificado</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Marcar como verificado</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Salvar automaticamente os arquivos deste dispositivo</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>Boas-vindas ao %1</translation>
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
        <translation>O %1 permite que Mac, Windows, Linux e Android/iPhone se comuniquem entre si e enviem mensagens ou arquivos. Para usar este aplicativo:

1. Baixe os aplicativos em %2.
2. Instale-os no computador ou no celular.
3. Abra o app e ele vai descobrir todos os dispositivos compatíveis.
4. Toque em um dispositivo para se conectar e você poderá enviar texto ou arquivos para ele.
5. O app permite arrastar e soltar arquivos e pastas para enviá-los a outros dispositivos.

Observações:
1) A descoberta de dispositivos usa multicast IGMP; verifique se o seu firewall permite este aplicativo.
2) Arrastar e soltar aceita vários arquivos de uma vez; uma pasta é enviada inteira a um dispositivo cuja identidade está salva.

Em caso de dúvidas, fale conosco: %3.</translation>
    </message>
</context>
</TS>
