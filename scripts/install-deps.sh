#!/usr/bin/env bash
# Installs the Debian 12 packages that RYVO needs to build, run and test, skipping those present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6sql6-sqlite libgl-dev
    libbenchmark-dev libsqlite3-dev
    libssl-dev # the identity of the secure channel is made with OpenSSL's own interface
    iproute2 curl nginx-light procps python3
    tcpdump # the secure channel's test looks at what crosses the link
    # The site link speaks MQTT through libmosquitto; its tests start Debian's broker and read the
    # inbox with a client of its own.
    libmosquitto-dev mosquitto mosquitto-clients
    nftables # the secure channel's test drops or refuses what comes to one port
    librsvg2-bin dpkg-dev fakeroot file desktop-file-utils appstream lintian systemd man-db
    xvfb xauth xdotool x11-utils imagemagick
    libxcb-damage0-dev # the window figures watch the first frame through the X server's damage reports
    dbus-daemon # the notification test runs a session bus of its own
    strace # window-stall-slow-disk holds every flush of the program back on its way out
    icewm wmctrl dunst # the tray test: a window manager with a tray, and a notification service
    # Translations: lupdate and lrelease, their CMake functions, and Qt's own translations of its
    # standard dialogs, loaded at start-up where installed.
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    at-spi2-core python3-pyatspi # the window over the accessibility bus, as a screen reader meets it
    libavahi-client-dev # DNS-SD goes through the system's Avahi daemon
    avahi-daemon avahi-utils # the service discovery tests run daemons of their own and browse with avahi-browse
    # The fuzz targets (fuzz/run.sh): clang 19 is the first of Debian 12's clang versions with
    # which libstdc++ 12 declares std::expected; libFuzzer and the sanitizers come with its runtime.
    clang-19 libclang-rt-19-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: everything is installed"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
