#!/usr/bin/env bash
# Usage: check-package.sh <cpack> <build-dir> <version> <app-id> <readme>
# Builds the package with CPack into a temporary folder, checks its contents and metadata, then
# unpacks it with dpkg -x and runs the unpacked program headless in a network namespace of its
# own (ports 2023 and 2024 may be held in the main one). Exits 77 (skipped) only when a tool the
# check needs is missing or namespaces cannot be made here.
set -uo pipefail

cpack=$1 build=$2 version=$3 appId=$4 readme=$5
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }
skip() { echo "SKIP: $*"; exit 77; }

for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian systemd-analyze man unshare ip \
    xvfb-run xdotool xprop; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done

# Where a private namespace needs root, fall back to a user namespace that maps us to root.
if [[ $(id -u) -eq 0 ]]; then
    unshareAs=(unshare)
elif unshare --user --map-root-user true 2>/dev/null; then
    unshareAs=(unshare --user --map-root-user)
else
    skip "neither root nor unprivileged user namespaces: cannot make private network and mount namespaces"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== building the package"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
debs=("$work"/out/ryvo_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { ls "$work/out"; echo "FAIL: expected one ryvo_*.deb"; exit 1; }
deb=${debs[0]}
[[ $(basename "$deb") == "ryvo_${version}_$(dpkg --print-architecture).deb" ]] \
    && pass "package file $(basename "$deb")" || fail "package file name $(basename "$deb")"

echo "== file list"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
expected=(
    /usr/bin/ryvo
    "/usr/share/applications/$appId.desktop"
    "/usr/share/metainfo/$appId.metainfo.xml"
    "/usr/share/icons/hicolor/scalable/apps/$appId.svg"
    /usr/share/man/man1/ryvo.1.gz
    /usr/lib/systemd/user/ryvo-headless.service
    "/usr/share/kio/servicemenus/$appId.send.desktop"
    "/usr/share/nemo/actions/$appId.send.nemo_action"
    /usr/share/doc/ryvo/copyright
    /usr/share/doc/ryvo/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$appId.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/files" && pass "holds $path" || fail "missing $path"
done
# The window front, in the program's private library folder.
grep -qE '^/usr/lib/([^/]+/)?ryvo/ryvo-window\.so$' "$work/files" && pass "holds the window module" \
    || fail "missing /usr/lib/ryvo/ryvo-window.so"

echo "== control fields"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The Qt libraries come from dpkg-shlibdeps (the file offer server parses HTTP itself, so Qt HTTP
# Server is not among them), the SQLite driver plugin is named by hand.
for dep in libqt6core6 libqt6network6 libqt6widgets6 libqt6sql6-sqlite libc6; do
    grep -qE "(^|, )$dep( |,|$)" <<<"$depends" && pass "depends on $dep" || fail "no dependency on $dep"
done
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] && pass "version $version" || fail "version $(dpkg-deb -f "$deb" Version)"

root=$work/root
dpkg -x "$deb" "$root"

echo "== versions named by the packaged files"
changelogVersion=$(zcat "$root/usr/share/doc/ryvo/changelog.gz" | sed -n '1s/^ryvo (\([^)]*\)).*/\1/p')
[[ $changelogVersion == "$version" ]] && pass "changelog names $version" || fail "changelog names '$changelogVersion'"
metainfoVersion=$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$appId.metainfo.xml" | head -1 | cut -d'"' -f2)
[[ $metainfoVersion == "$version" ]] && pass "metainfo's newest release is $version" || fail "metainfo's newest release is '$metainfoVersion'"

echo "== desktop entry"
entry=$root/usr/share/applications/$appId.desktop
desktop-file-validate "$entry" && pass "desktop-file-validate" || fail "desktop-file-validate"
grep -qxF "Icon=$appId" "$entry" && pass "entry names the icon $appId" || fail "entry does not name the icon $appId"
grep -qxF "Exec=ryvo" "$entry" && pass "entry runs ryvo" || fail "entry does not run ryvo"
for action in "$root/usr/share/kio/servicemenus/$appId.send.desktop" "$root/usr/share/nemo/actions/$appId.send.nemo_action"; do
    grep -qxF "Exec=ryvo --offer %F" "$action" && grep -qxF "Name=Send files with RYVO" "$action" \
        && pass "$(basename "$action") offers the chosen files with ryvo --offer" \
        || fail "$(basename "$action") does not run ryvo --offer %F"
done

echo "== AppStream metainfo"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$appId.metainfo.xml" \
    && pass "appstreamcli validate" || fail "appstreamcli validate"

echo "== manual page"
manWarnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$root/usr/share/man/man1/ryvo.1.gz" 2>&1 >/dev/null)
[[ -z $manWarnings ]] && pass "man --warnings is silent" || fail "man warns: $manWarnings"
# Every headless command and event the README documents has its own entry in the manual page
# (a .TP paragraph under COMMANDS or EVENTS whose term starts with its name), and no other.
termsOf() { # <section>: the first word of each .TP term in that section of the page's source
    zcat "$root/usr/share/man/man1/ryvo.1.gz" | awk -v section="$1" '
        /^\.S[SH] / { inside = ($2 == section) }
        inside && previous == ".TP" { word = $2; gsub(/["\\]/, "", word); print word }
        { previous = $0 }' | sort -u
}
readmeCommands=$(grep -oE '^\| `[a-z-]+' "$readme" | cut -c4- | sort -u)
readmeEvents=$(grep -oE '\{"event":"[a-z-]+"' "$readme" | cut -d'"' -f4 | sort -u)
[[ -n $readmeCommands && $(termsOf COMMANDS) == "$readmeCommands" ]] \
    && pass "manual page has one entry per README command: $(echo $readmeCommands)" \
    || fail "manual page commands '$(echo $(termsOf COMMANDS))' differ from README's '$(echo $readmeCommands)'"
[[ -n $readmeEvents && $(termsOf EVENTS | tr -d '\\') == "$readmeEvents" ]] \
    && pass "manual page has one entry per README event: $(echo $readmeEvents)" \
    || fail "manual page events '$(echo $(termsOf EVENTS))' differ from README's '$(echo $readmeEvents)'"
manText=$(MANWIDTH=200 man -l "$root/usr/share/man/man1/ryvo.1.gz" 2>/dev/null)
for word in --headless --help --version 2023/udp 2023/tcp 2024/tcp chatdb.db ryvo.conf ryvo-headless.service; do
    grep -qF -- "$word" <<<"$manText" && pass "manual page covers $word" || fail "manual page lacks $word"
done

echo "== lintian"
# Errors fail the check; warnings and notes are listed for the reader.
lintian --tag-display-limit 0 --display-info --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges'
[[ ${PIPESTATUS[0]} -eq 0 ]] && pass "lintian reports no errors" || fail "lintian reports errors"

echo "== user unit"
unit=$root/usr/lib/systemd/user/ryvo-headless.service
mkdir -m 700 "$work/runtime"
# systemd-analyze looks the command up on the service manager's fixed search path: show it the
# unpacked program there, in a mount namespace of the check's own. Any complaint fails the check.
XDG_RUNTIME_DIR=$work/runtime MANPATH=$root/usr/share/man "${unshareAs[@]}" --mount bash -c \
    'mount --bind "$1/usr/bin" /usr/local/bin && exec systemd-analyze --user verify "$2"' _ "$root" "$unit" \
    >"$work/verify.log" 2>&1
verifyStatus=$?
cat "$work/verify.log"
[[ $verifyStatus -eq 0 && ! -s $work/verify.log ]] && pass "systemd-analyze --user verify" || fail "systemd-analyze --user verify"
for setting in "ExecStart=ryvo --headless" "StandardInput=null" "Restart=on-failure" "NoNewPrivileges=yes"; do
    grep -qxF "$setting" "$unit" && pass "unit has $setting" || fail "unit lacks $setting"
done
# Installed, not enabled: the package brings no wants link and no maintainer script enabling it.
grep -q '\.wants/' "$work/files" && fail "package enables the unit" || pass "unit is not enabled by the package"

echo "== the unpacked program"
program=$root/usr/bin/ryvo
versionOut=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version 2>/dev/null)
[[ $versionOut == "ryvo $version" ]] && pass "--version says '$versionOut'" || fail "--version says '$versionOut'"

# Headless in a network namespace of its own with data and settings folders of its own; "quit"
# must end it with 0 (the end of input alone does not).
mkdir "$work/data" "$work/config"
headlessOut=$(printf 'peers\nname\nquit\n' | env -u DISPLAY -u WAYLAND_DISPLAY \
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    timeout 60 "${unshareAs[@]}" --net bash -c 'ip link set lo up && exec "$1" --headless' _ "$program" \
    2>"$work/headless.err")
headlessStatus=$?
echo "$headlessOut"
[[ $headlessStatus -eq 0 ]] && pass "headless run ends with 0 after quit" \
    || { cat "$work/headless.err"; fail "headless run ended with $headlessStatus"; }
[[ $headlessOut == $'{"peers":[]}\n{"name":null}' ]] && pass "headless answers peers and name" \
    || fail "headless answers were not {\"peers\":[]} and {\"name\":null}"
[[ -f $work/data/RYVO/ryvo/chatdb.db ]] && pass "history database created under XDG_DATA_HOME" \
    || fail "no history database under XDG_DATA_HOME"

echo "== what the headless mode loads"
# The window's libraries are not for the headless mode, and TLS is loaded only for the first secure
# connection: a headless start that makes none maps neither.
printf 'name\nquit\n' | env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    timeout 60 "${unshareAs[@]}" --net bash -c 'ip link set lo up && export LD_DEBUG=files && exec "$1" --headless' _ \
    "$program" >/dev/null 2>"$work/loaded.log"
loaded=$(grep -oE 'file=[^ ]+' "$work/loaded.log" | sort -u)
grep -q 'file=libQt6Core' <<<"$loaded" && pass "the loader's list of the headless run names Qt Core" \
    || { head -5 "$work/loaded.log"; fail "no list of loaded files from the headless run"; }
for library in libQt6Widgets libQt6Gui ryvo-window libssl libqopensslbackend; do
    grep -q "$library" <<<"$loaded" && fail "the headless mode loads $library" || pass "the headless mode does not load $library"
done

echo "== the unpacked program's window"
# The window must carry the icon and the class the desktop entry names, or task bars show it
# apart from the entry. Checked on an X server of the check's own, in the private network.
cat >"$work/window.sh" <<'SCRIPT'
#!/bin/bash
"$1" >"$2/window.log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
if [[ -n $window ]]; then
    xprop -id "$window" WM_CLASS
    # The icon property as plain numbers: width, height, pixels, for every size.
    xprop -id "$window" -notype -len 4000000 32c _NET_WM_ICON
else
    echo "no window"
fi
kill "$pid"
wait "$pid"
echo "exit $?"
SCRIPT
chmod +x "$work/window.sh"
windowOut=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    timeout 90 "${unshareAs[@]}" --net bash -c 'ip link set lo up && exec xvfb-run -a "$@"' _ \
    "$work/window.sh" "$program" "$work" 2>&1)
wmClass=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$windowOut")
entryClass=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $wmClass && $wmClass == "$entryClass" ]] && pass "window class '$wmClass' is the entry's StartupWMClass" \
    || { echo "$windowOut" | head -5; cat "$work/window.log"; fail "window class '$wmClass', entry's StartupWMClass '$entryClass'"; }
iconSizes=$(grep '^_NET_WM_ICON' <<<"$windowOut" | cut -d= -f2 | tr -d ' ' | tr , '\n' | awk '
    NR == next_ { w = $1 } NR == next_ + 1 { h = $1; printf "%dx%d ", w, h; next_ = NR + 1 + w * h }
    BEGIN { next_ = 1 }')
[[ " $iconSizes" == *" 16x16 "* && " $iconSizes" == *" 256x256 "* ]] && pass "window icon in sizes $iconSizes" \
    || fail "window icon sizes '$iconSizes' (expected the embedded 16x16 to 256x256)"
grep -qx "exit 0" <<<"$windowOut" && pass "window program ends with 0 on SIGTERM" || fail "window program: $(tail -1 <<<"$windowOut")"

echo "== $failures failure(s)"
[[ $failures -eq 0 ]]
