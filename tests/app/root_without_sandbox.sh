#!/usr/bin/env bash
# Started by root without the web engine's sandbox switch, the app must keep
# running once the sign-in page opens (the engine ends a root process whose
# sandbox is on) and say on standard error that the sandbox is off. Anyone
# else is told nothing: the sandbox stays on for them.
set -euo pipefail
app="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

status=0
env -u QTWEBENGINE_DISABLE_SANDBOX -u QTWEBENGINE_CHROMIUM_FLAGS -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 \
    HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" QT_QPA_PLATFORM=offscreen \
    timeout 10 "$app" 2>"$home/stderr" || status=$?
told=no
grep -q "running as root.*without the web engine's sandbox" "$home/stderr" && told=yes

if [[ $(id -u) -ne 0 ]]; then
    [[ $told == no ]] || { echo "a normal user was told the sandbox is off" >&2; exit 1; }
    echo "not root: nothing said"
    exit 0
fi
if [[ $status -ne 124 ]]; then
    echo "as root the app stopped by itself with status $status; it said:" >&2
    cat "$home/stderr" >&2
    exit 1
fi
[[ $told == yes ]] || { echo "as root nothing was said about the sandbox" >&2; exit 1; }
echo "root: still running after 10 s, and said why the sandbox is off"
