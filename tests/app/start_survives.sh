#!/usr/bin/env bash
# The app must start and keep running with a corrupt snapshot on disk and no
# secret store at all, and must leave the corrupt file exactly as it was.
set -euo pipefail
app="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
data="$home/.local/share/Norrowind/Tollo"
mkdir -p "$data"
printf '{"events":[{"id":' > "$data/tollo_cache_v2.json"
printf '\xff\xfe not json' > "$data/tollo_changes.json"
# The sign-in page's web data lands beside them; only these two must not change.
files=("$data/tollo_cache_v2.json" "$data/tollo_changes.json")
before="$(cat "${files[@]}" | sha256sum)"

status=0
HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" QT_QPA_PLATFORM=offscreen \
    timeout 8 "$app" || status=$?
if [[ $status -ne 124 ]]; then
    echo "the app stopped by itself with status $status" >&2
    exit 1
fi
after="$(cat "${files[@]}" | sha256sum)"
if [[ "$before" != "$after" ]]; then
    echo "files on disk were changed" >&2
    exit 1
fi
echo "still running after 8 s; files untouched"
