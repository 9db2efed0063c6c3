<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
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
        <translation>Cifrado. Aún sin verificar: compara el código de verificación para estar seguro.</translation>
    </message>
    <message>
        <source>Encrypted and verified: you compared the verification code.</source>
        <translation>Cifrado y verificado: comparaste el código de verificación.</translation>
    </message>
    <message>
        <source>Identity changed: nothing is sent until you trust the new identity.</source>
        <translation>Identidad cambiada: no se envía nada hasta que confíes en la nueva identidad.</translation>
    </message>
    <message>
        <source>No longer encrypted: it offers only an unencrypted connection now, and nothing is sent until you allow it.</source>
        <translation>Ya no está cifrado: ahora solo ofrece una conexión sin cifrar, y no se envía nada hasta que lo permitas.</translation>
    </message>
    <message>
        <source>Not encrypted: you allowed an unencrypted connection.</source>
        <translation>Sin cifrar: permitiste una conexión sin cifrar.</translation>
    </message>
    <message>
        <source>Encrypted, not verified</source>
        <translation>Cifrado, sin verificar</translation>
    </message>
    <message>
        <source>Encrypted and verified</source>
        <translation>Cifrado y verificado</translation>
    </message>
    <message>
        <source>Identity changed</source>
        <translation>Identidad cambiada</translation>
    </message>
    <message>
        <source>No longer encrypted</source>
        <translation>Ya no está cifrado</translation>
    </message>
    <message>
        <source>Not encrypted</source>
        <translation>Sin cifrar</translation>
    </message>
</context>
<context>
    <name>ryvo::AddressDialog</name>
    <message>
        <source>Add by address</source>
        <translation>Añadir por dirección</translation>
    </message>
    <message>
        <source>The IPv4 address of a device that the search does not find, for example on another subnet. It is searched now and whenever %1 searches.</source>
        <translation>La dirección IPv4 de un dispositivo que la búsqueda no encuentra, por ejemplo en otra subred. Se busca ahora y cada vez que %1 busca.</translation>
    </message>
    <message>
        <source>IPv4 address</source>
        <translation>Dirección IPv4</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Added addresses:</source>
        <translation>Direcciones añadidas:</translation>
    </message>
    <message>
        <source>Added addresses</source>
        <translation>Direcciones añadidas</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Olvidar</translation>
    </message>
    <message>
        <source>Stop searching the chosen address (Delete)</source>
        <translation>Dejar de buscar la dirección elegida (Supr)</translation>
    </message>
    <message>
        <source>Enter an IPv4 address such as %1.</source>
        <translation>Introduce una dirección IPv4 como %1.</translation>
    </message>
    <message>
        <source>Searching %1: the device is listed when it answers.</source>
        <translation>Buscando %1: el dispositivo aparece en la lista cuando responda.</translation>
    </message>
    <message>
        <source>%1 is no longer searched.</source>
        <translation>%1 ya no se busca.</translation>
    </message>
</context>
<context>
    <name>ryvo::AppBar</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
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
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>ryvo::CommunicateWidget</name>
    <message>
        <source>Delete all chat history</source>
        <translation>Eliminar todo el historial del chat</translation>
    </message>
    <message>
        <source>Verify…</source>
        <translation>Verificar…</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Volver a la lista de dispositivos (Esc)</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>The message could not be saved in the history, so it was not sent.</source>
        <translation>El mensaje no se pudo guardar en el historial, así que no se envió.</translation>
    </message>
    <message>
        <source>The offer of %1 could not be saved in the history, so it was not sent.</source>
        <translation>La oferta de %1 no se pudo guardar en el historial, así que no se envió.</translation>
    </message>
    <message>
        <source>%1 is not among the files offered from here: choose it again to offer it.</source>
        <translation>%1 no está entre los archivos ofrecidos desde aquí: elígelo de nuevo para ofrecerlo.</translation>
    </message>
    <message>
        <source>Not sent: %1.</source>
        <translation>No enviado: %1.</translation>
    </message>
    <message>
        <source>Send unencrypted?</source>
        <translation>¿Enviar sin cifrar?</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection, so your message was not sent. Send it unencrypted? Anyone on the network could read it, and it may not be %1 that receives it.</source>
        <translation>%1 se comunicaba antes de forma segura y ahora solo ofrece una conexión sin cifrar, así que tu mensaje no se envió. ¿Enviarlo sin cifrar? Cualquiera en la red podría leerlo, y puede que no sea %1 quien lo reciba.</translation>
    </message>
    <message>
        <source>Don&apos;t send</source>
        <translation>No enviar</translation>
    </message>
    <message>
        <source>Send unencrypted</source>
        <translation>Enviar sin cifrar</translation>
    </message>
    <message>
        <source>Not encrypted: not reached over the secure channel yet.</source>
        <translation>Sin cifrar: aún no se ha alcanzado por el canal seguro.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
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
        <translation>¿Eliminar todo el historial del chat?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Only support single file</source>
        <translation>Solo se admite un único archivo</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>archivo %1</translation>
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
        <translation>Abrir la conversación</translation>
    </message>
</context>
<context>
    <name>ryvo::DeliveryTicks</name>
    <message>
        <source>Sent</source>
        <translation>Enviado</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Entregado</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Visto</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>No entregado</translation>
    </message>
    <message>
        <source>Activate to send the message again</source>
        <translation>Actívalo para volver a enviar el mensaje</translation>
    </message>
    <message>
        <source>Waiting for the peer since %1</source>
        <translation>Esperando al equipo desde %1</translation>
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
        <translation>Ausente: última señal a las %1</translation>
    </message>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n sin leer</numerusform>
            <numerusform>%n sin leer</numerusform>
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
        <translation>iPhone o iPad</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>ordenador</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting to be sent</source>
        <translation>
            <numerusform>%n pendiente de envío</numerusform>
            <numerusform>%n pendientes de envío</numerusform>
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
        <translation>Buscar de nuevo en la red (F5)</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Add by address… (Ctrl+N)</source>
        <translation>Añadir por dirección… (Ctrl+N)</translation>
    </message>
    <message>
        <source>Add by address…</source>
        <translation>Añadir por dirección…</translation>
    </message>
    <message>
        <source>No device found yet. One on another network can be added by its address.</source>
        <translation>Aún no se ha encontrado ningún dispositivo. Uno en otra red se puede añadir por su dirección.</translation>
    </message>
    <message>
        <source>No network connection: other devices cannot be found.</source>
        <translation>Sin conexión de red: no se pueden encontrar otros dispositivos.</translation>
    </message>
    <message>
        <source>The search for devices could not start: its network port is in use.</source>
        <translation>La búsqueda de dispositivos no pudo empezar: su puerto de red está en uso.</translation>
    </message>
</context>
<context>
    <name>ryvo::DownloadPanel</name>
    <message>
        <source>Download progress</source>
        <translation>Progreso de la descarga</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>Cancelar la descarga</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>Guardar en Descargas</translation>
    </message>
    <message>
        <source>Save the file into the download folder, with progress and resume</source>
        <translation>Guardar el archivo en la carpeta de descargas, con progreso y reanudación</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Mostrar en la carpeta</translation>
    </message>
    <message>
        <source>Cancel download and delete the partial file</source>
        <translation>Cancelar la descarga y eliminar el archivo parcial</translation>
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
        <translation>Interrumpida: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Guardado como %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message numerus="yes">
        <source>%n s left</source>
        <translation>
            <numerusform>Queda %n s</numerusform>
            <numerusform>Quedan %n s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n min left</source>
        <translation>
            <numerusform>Queda %n min</numerusform>
            <numerusform>Quedan %n min</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <translation>Quedan %1 h %2 min</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>%1 was saved, but is no longer in its folder</source>
        <translation>%1 se guardó, pero ya no está en su carpeta</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s), %1</source>
        <translation>
            <numerusform>%n archivo, %1</numerusform>
            <numerusform>%n archivos, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::IdentityWarning</name>
    <message>
        <source>Your message was not sent.</source>
        <translation>Tu mensaje no se envió.</translation>
    </message>
    <message>
        <source>The identity of %1 changed again while this was shown: the code below is new. Compare it with the one %1 shows in its Verify… dialog before you trust it:</source>
        <translation>La identidad de %1 volvió a cambiar mientras se mostraba esto: el código de abajo es nuevo. Compáralo con el que %1 muestra en su diálogo «Verificar…» antes de confiar en él:</translation>
    </message>
    <message>
        <source>The identity of %1 has changed: nothing is sent to it until you trust the new identity. Before you do, compare this code with the one %1 shows in its Verify… dialog:</source>
        <translation>La identidad de %1 ha cambiado: no se le envía nada hasta que confíes en la nueva identidad. Antes de hacerlo, compara este código con el que %1 muestra en su diálogo «Verificar…»:</translation>
    </message>
    <message>
        <source>Trust the new identity</source>
        <translation>Confiar en la nueva identidad</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection: nothing is sent to it unless you allow that.</source>
        <translation>%1 se comunicaba antes de forma segura y ahora solo ofrece una conexión sin cifrar: no se le envía nada a menos que lo permitas.</translation>
    </message>
    <message>
        <source>Allow unencrypted</source>
        <translation>Permitir sin cifrar</translation>
    </message>
    <message>
        <source>Verification code of the new identity %1</source>
        <translation>Código de verificación de la nueva identidad %1</translation>
    </message>
</context>
<context>
    <name>ryvo::InputRow</name>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Send a file</source>
        <translation>Enviar un archivo</translation>
    </message>
    <message>
        <source>Offer a file to %1</source>
        <translation>Ofrecer un archivo a %1</translation>
    </message>
    <message>
        <source>Send (Enter)</source>
        <translation>Enviar (Intro)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Message %1</source>
        <translation>Mensaje para %1</translation>
    </message>
</context>
<context>
    <name>ryvo::LinkEditor</name>
    <message>
        <source>The site&apos;s MQTT broker, as mqtts://host:port</source>
        <translation>El broker MQTT del sitio, como mqtts://host:puerto</translation>
    </message>
    <message>
        <source>The file of the authority that signed the broker&apos;s certificate; empty: the certificate is trusted the first time</source>
        <translation>El archivo de la autoridad que firmó el certificado del broker; vacío: se confía en el certificado la primera vez</translation>
    </message>
    <message>
        <source>The certificate the site issued for this device; empty: this device&apos;s own</source>
        <translation>El certificado que el sitio emitió para este dispositivo; vacío: el propio de este dispositivo</translation>
    </message>
    <message>
        <source>Only if the broker asks for one</source>
        <translation>Solo si el broker pide uno</translation>
    </message>
    <message>
        <source>The password is never saved: enter it again after RYVO restarts</source>
        <translation>La contraseña nunca se guarda: vuelva a escribirla después de reiniciar RYVO</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Reach trusted devices on other sites through this broker</source>
        <translation>Llegar a dispositivos de confianza de otros sitios a través de este broker</translation>
    </message>
    <message>
        <source>Turn off</source>
        <translation>Desactivar</translation>
    </message>
    <message>
        <source>Stop using the broker</source>
        <translation>Dejar de usar el broker</translation>
    </message>
    <message>
        <source>Broker:</source>
        <translation>Broker:</translation>
    </message>
    <message>
        <source>CA file:</source>
        <translation>Archivo CA:</translation>
    </message>
    <message>
        <source>Certificate:</source>
        <translation>Certificado:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Nombre de usuario:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Site link: off</source>
        <translation>Enlace de sitio: desactivado</translation>
    </message>
    <message>
        <source>Site link: connecting to %1</source>
        <translation>Enlace de sitio: conectando con %1</translation>
    </message>
    <message>
        <source>Site link: connecting to %1 (%2)</source>
        <translation>Enlace de sitio: conectando con %1 (%2)</translation>
    </message>
    <message>
        <source>Site link: connected to %1</source>
        <translation>Enlace de sitio: conectado a %1</translation>
    </message>
    <message>
        <source>Site link: refused by %1 (%2)</source>
        <translation>Enlace de sitio: rechazado por %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ryvo::MainWindow</name>
    <message>
        <source>%1 keeps running in the tray and still receives messages. To quit, choose Quit in the tray icon&apos;s menu or press Ctrl+Q in the window.</source>
        <translation>%1 sigue funcionando en la bandeja del sistema y recibe mensajes. Para salir, elija Salir en el menú del icono o pulse Ctrl+Q en la ventana.</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageAlerts</name>
    <message>
        <source>New message</source>
        <translation>Mensaje nuevo</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 guardado</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>Archivo guardado</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageEntry</name>
    <message>
        <source>not verified</source>
        <translation>sin verificar</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Este mensaje no llegó por el canal seguro desde la identidad que este dispositivo conoce para su remitente: puede que no sea suyo.</translation>
    </message>
    <message>
        <source>Send again</source>
        <translation>Volver a enviar</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%n characters)</source>
        <translation>
            <numerusform>Mostrar todo (%n carácter)</numerusform>
            <numerusform>Mostrar todo (%n caracteres)</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Copiar todo</translation>
    </message>
    <message>
        <source>Offered file %1</source>
        <translation>Archivo ofrecido %1</translation>
    </message>
    <message>
        <source>Download %1</source>
        <translation>Descargar %1</translation>
    </message>
    <message>
        <source>Fetched by %1 at %2</source>
        <translation>Obtenido por %1 a las %2</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>Copiar texto</translation>
    </message>
    <message>
        <source>Copy file name</source>
        <translation>Copiar nombre del archivo</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Tú</translation>
    </message>
    <message>
        <source>file %1</source>
        <translation>archivo %1</translation>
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
        <translation>Cancelar el envío</translation>
    </message>
    <message>
        <source>Sending to %1: %2 %</source>
        <translation>Enviando a %1: %2 %</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Guardar todo</translation>
    </message>
    <message>
        <source>Files: %1 · %2</source>
        <translation>Archivos: %1 · %2</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Archivos: %1</translation>
    </message>
    <message>
        <source>via %1</source>
        <translation>vía %1</translation>
    </message>
    <message>
        <source>This message came through the site link&apos;s broker, sealed for this device</source>
        <translation>Este mensaje llegó por el broker del enlace de sitio, sellado para este dispositivo</translation>
    </message>
</context>
<context>
    <name>ryvo::MessageListView</name>
    <message>
        <source>Messages</source>
        <translation>Mensajes</translation>
    </message>
    <message>
        <source>Loading earlier messages…</source>
        <translation>Cargando mensajes anteriores…</translation>
    </message>
    <message>
        <source>Loading newer messages…</source>
        <translation>Cargando mensajes más recientes…</translation>
    </message>
</context>
<context>
    <name>ryvo::MyHomePage</name>
    <message>
        <source>No secure channel</source>
        <translation>Sin canal seguro</translation>
    </message>
    <message>
        <source>This device&apos;s identity for the secure channel cannot be used, so messages and files go unencrypted, and peers that spoke securely with it before are not written to.</source>
        <translation>La identidad de este dispositivo para el canal seguro no se puede usar, así que los mensajes y archivos van sin cifrar, y no se escribe a los dispositivos que antes se comunicaban con él de forma segura.</translation>
    </message>
    <message>
        <source>Peers&apos; identities not checked</source>
        <translation>Identidades de los dispositivos sin comprobar</translation>
    </message>
    <message>
        <source>The identities pinned for your peers cannot be read, so no peer&apos;s identity is checked in this run: a peer you verified before is not recognised, what it sends securely is marked not verified, and no new identity is pinned.</source>
        <translation>Las identidades guardadas de tus dispositivos no se pueden leer, así que en esta sesión no se comprueba ninguna identidad: un dispositivo que verificaste antes no se reconoce, lo que envía de forma segura se marca como sin verificar y no se guarda ninguna identidad nueva.</translation>
    </message>
    <message>
        <source>%1 on social media</source>
        <translation>%1 en redes sociales</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>Más opciones</translation>
    </message>
    <message>
        <source>A messenger for the local network.</source>
        <translation>Un mensajero para la red local.</translation>
    </message>
</context>
<context>
    <name>ryvo::NetCheckPage</name>
    <message>
        <source>Network check</source>
        <translation>Comprobación de red</translation>
    </message>
    <message>
        <source>Back to the settings (Esc)</source>
        <translation>Volver a los ajustes (Esc)</translation>
    </message>
    <message>
        <source>Network check report</source>
        <translation>Informe de la comprobación de red</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Comprobar de nuevo</translation>
    </message>
</context>
<context>
    <name>ryvo::OfferChooser</name>
    <message>
        <source>Send files</source>
        <translation>Enviar archivos</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 y %n más</numerusform>
            <numerusform>%1 y %n más</numerusform>
        </translation>
    </message>
    <message>
        <source>Offer %1 to:</source>
        <translation>Ofrecer %1 a:</translation>
    </message>
    <message>
        <source>Peers</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>Offer</source>
        <translation>Ofrecer</translation>
    </message>
</context>
<context>
    <name>ryvo::PageStack</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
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
        <translation>Otras subredes donde buscar:</translation>
    </message>
    <message>
        <source>Address ranges searched</source>
        <translation>Rangos de direcciones buscados</translation>
    </message>
    <message>
        <source>Address range to add</source>
        <translation>Rango de direcciones que añadir</translation>
    </message>
    <message>
        <source>A subnet as address/prefix, at most a /22; its devices are searched by unicast</source>
        <translation>Una subred como dirección/prefijo, como mucho /22; sus dispositivos se buscan por unicast</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Stop searching the selected range</source>
        <translation>Dejar de buscar en el rango elegido</translation>
    </message>
    <message>
        <source>The ranges could not be read: %1</source>
        <translation>No se pudieron leer los rangos: %1</translation>
    </message>
    <message>
        <source>The range was not added: %1</source>
        <translation>No se añadió el rango: %1</translation>
    </message>
    <message>
        <source>The range was not removed: %1</source>
        <translation>No se quitó el rango: %1</translation>
    </message>
</context>
<context>
    <name>ryvo::SearchPanel</name>
    <message>
        <source>Search messages</source>
        <translation>Buscar mensajes</translation>
    </message>
    <message>
        <source>Preparing the history for search: %1 %</source>
        <translation>Preparando el historial para la búsqueda: %1 %</translation>
    </message>
    <message>
        <source>The history cannot be searched: %1</source>
        <translation>No se puede buscar en el historial: %1</translation>
    </message>
    <message>
        <source>No message holds these words.</source>
        <translation>Ningún mensaje contiene estas palabras.</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>sin verificar</translation>
    </message>
    <message>
        <source>This message did not come over the secure channel from the identity this device knows for its sender: it may not be from them.</source>
        <translation>Este mensaje no llegó por el canal seguro desde la identidad que este dispositivo conoce para su remitente: puede que no sea suyo.</translation>
    </message>
</context>
<context>
    <name>ryvo::SettingsWidget</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Back to the device list (Esc)</source>
        <translation>Volver a la lista de dispositivos (Esc)</translation>
    </message>
    <message>
        <source>Device name:     </source>
        <translation>Nombre del dispositivo:     </translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Nombre del dispositivo</translation>
    </message>
    <message>
        <source>The name other devices see; press Enter to save it</source>
        <translation>El nombre que ven otros dispositivos; pulsa Intro para guardarlo</translation>
    </message>
    <message>
        <source>Show desktop notifications for new messages</source>
        <translation>Mostrar notificaciones de escritorio de los mensajes nuevos</translation>
    </message>
    <message>
        <source>Shown while the window is in the background</source>
        <translation>Se muestran mientras la ventana está en segundo plano</translation>
    </message>
    <message>
        <source>The name was not saved: %1. Other devices keep seeing the previous name.</source>
        <translation>El nombre no se guardó: %1. Los demás dispositivos siguen viendo el nombre anterior.</translation>
    </message>
    <message>
        <source>Share addresses with trusted devices</source>
        <translation>Compartir direcciones con dispositivos de confianza</translation>
    </message>
    <message>
        <source>Lets devices on other subnets find each other through the devices both trust</source>
        <translation>Los dispositivos de otras subredes se encuentran a través de los dispositivos en que ambos confían</translation>
    </message>
    <message>
        <source>Network check…</source>
        <translation>Comprobación de red…</translation>
    </message>
    <message>
        <source>What this device sees of the network, and why other devices may not appear</source>
        <translation>Lo que este dispositivo ve de la red y por qué pueden faltar otros dispositivos</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Este dispositivo</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notificaciones</translation>
    </message>
    <message>
        <source>Show the message&apos;s text in them</source>
        <translation>Mostrar en ellas el texto del mensaje</translation>
    </message>
    <message>
        <source>Tell the sender when I have seen their messages</source>
        <translation>Avisar al remitente cuando haya visto sus mensajes</translation>
    </message>
    <message>
        <source>Off, a notification names the sender only</source>
        <translation>Desactivado, una notificación solo nombra al remitente</translation>
    </message>
    <message>
        <source>The notification setting was not saved: %1</source>
        <translation>No se guardó el ajuste de notificaciones: %1</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Save downloads in:</source>
        <translation>Guardar las descargas en:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Elegir…</translation>
    </message>
    <message>
        <source>Choose the folder downloads are saved in</source>
        <translation>Elegir la carpeta de las descargas</translation>
    </message>
    <message>
        <source>The download folder was not saved: %1</source>
        <translation>No se guardó la carpeta de descargas: %1</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Funcionamiento</translation>
    </message>
    <message>
        <source>Keep running in the tray when the window is closed</source>
        <translation>Seguir en la bandeja del sistema al cerrar la ventana</translation>
    </message>
    <message>
        <source>This desktop has no tray: closing the window quits</source>
        <translation>Este escritorio no tiene bandeja del sistema: cerrar la ventana sale del programa</translation>
    </message>
    <message>
        <source>Messages are still received; quit from the tray icon&apos;s menu or with Ctrl+Q</source>
        <translation>Los mensajes se siguen recibiendo; salga desde el menú del icono o con Ctrl+Q</translation>
    </message>
    <message>
        <source>The tray setting was not saved: %1</source>
        <translation>No se guardó el ajuste de la bandeja: %1</translation>
    </message>
    <message>
        <source>Start at login, in the tray</source>
        <translation>Iniciar al iniciar sesión, en la bandeja</translation>
    </message>
    <message>
        <source>Writes or removes %1</source>
        <translation>Escribe o elimina %1</translation>
    </message>
    <message>
        <source>Starting at login was not changed: %1</source>
        <translation>No se cambió el inicio al iniciar sesión: %1</translation>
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
        <translation>Salir</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n unread message(s)</source>
        <translation>
            <numerusform>%1: %n mensaje sin leer</numerusform>
            <numerusform>%1: %n mensajes sin leer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ryvo::VerifyDialog</name>
    <message>
        <source>Start the program once with --new-identity to make a new identity (the old file is kept as identity.pem.old).</source>
        <translation>Inicia el programa una vez con --new-identity para crear una nueva identidad (el archivo antiguo se conserva como identity.pem.old).</translation>
    </message>
    <message>
        <source>Verify %1</source>
        <translation>Verificar %1</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>Código de verificación</translation>
    </message>
    <message>
        <source>Fingerprint of this device</source>
        <translation>Huella de este dispositivo</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>%1 has not been reached over the secure channel yet, so there is no code to compare. Once a message has gone to it encrypted, its code shows here.</source>
        <translation>Aún no se ha alcanzado a %1 por el canal seguro, así que no hay código que comparar. En cuanto se le envíe un mensaje cifrado, su código aparecerá aquí.</translation>
    </message>
    <message>
        <source>Messages with %1 are encrypted. You have not verified its identity yet.</source>
        <translation>Los mensajes con %1 están cifrados. Aún no has verificado su identidad.</translation>
    </message>
    <message>
        <source>Verified: you compared this code with %1.</source>
        <translation>Verificado: comparaste este código con %1.</translation>
    </message>
    <message>
        <source>The identity of %1 has changed. This is the code of its new identity: compare it before you choose &quot;Trust the new identity&quot; in the conversation.</source>
        <translation>La identidad de %1 ha cambiado. Este es el código de su nueva identidad: compáralo antes de elegir «Confiar en la nueva identidad» en la conversación.</translation>
    </message>
    <message>
        <source>%1 spoke securely before and now offers only an unencrypted connection. This is the code of the identity it had.</source>
        <translation>%1 se comunicaba antes de forma segura y ahora solo ofrece una conexión sin cifrar. Este es el código de la identidad que tenía.</translation>
    </message>
    <message>
        <source>You allowed an unencrypted connection with %1. This is the code of the identity it had when it last spoke securely.</source>
        <translation>Permitiste una conexión sin cifrar con %1. Este es el código de la identidad que tenía la última vez que se comunicó de forma segura.</translation>
    </message>
    <message>
        <source>This device has no identity for the secure channel, so there is no code to compare.</source>
        <translation>Este dispositivo no tiene identidad para el canal seguro, así que no hay código que comparar.</translation>
    </message>
    <message>
        <source>Verification code %1</source>
        <translation>Código de verificación %1</translation>
    </message>
    <message>
        <source>Compare this code with the one %1 shows in its own Verify… dialog, in person or on a call where you know the voice. If both show the same digits, your messages go between your two devices and nobody in between. Do not compare it in a message sent through RYVO itself.</source>
        <translation>Compara este código con el que %1 muestra en su propio diálogo «Verificar…», en persona o en una llamada en la que reconozcas la voz. Si ambos muestran los mismos dígitos, tus mensajes van entre tus dos dispositivos sin nadie en medio. No lo compares en un mensaje enviado a través del propio RYVO.</translation>
    </message>
    <message>
        <source>Fingerprint of the new identity of %1</source>
        <translation>Huella de la nueva identidad de %1</translation>
    </message>
    <message>
        <source>Fingerprint of %1</source>
        <translation>Huella de %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Mark as not verified</source>
        <translation>Marcar como no verificado</translation>
    </message>
    <message>
        <source>Mark as verified</source>
        <translation>Marcar como verificado</translation>
    </message>
    <message>
        <source>Save files from this peer automatically</source>
        <translation>Guardar automáticamente los archivos de este dispositivo</translation>
    </message>
</context>
<context>
    <name>ryvo::WelcomeView</name>
    <message>
        <source>Welcome to %1</source>
        <translation>Te damos la bienvenida a %1</translation>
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
        <translation>%1 permite que Mac, Windows, Linux y Android/iPhone se comuniquen entre sí y envíen mensajes o archivos. Para usar esta aplicación:

1. Descarga las aplicaciones desde %2.
2. Instálalas en el ordenador o el teléfono.
3. Ejecuta la aplicación y descubrirá todos los dispositivos compatibles.
4. Toca un dispositivo para conectarte y podrás enviarle texto o archivos.
5. La aplicación permite arrastrar y soltar archivos y carpetas para enviarlos a otros dispositivos.

Notas:
1) La detección de dispositivos funciona con multidifusión IGMP; asegúrate de que tu cortafuegos permita esta aplicación.
2) Arrastrar y soltar admite varios archivos a la vez; una carpeta se envía entera a un dispositivo cuya identidad está guardada.

Si tienes alguna pregunta, contáctanos: %3.</translation>
    </message>
</context>
</TS>
