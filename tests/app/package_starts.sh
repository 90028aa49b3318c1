#!/usr/bin/env bash
# Builds the package from this build, unpacks it into a temporary root and
# starts the packaged tollo from there: in the sample school, offscreen, to
# its first frame; then signed out under the display, where the school's page
# must load the web plugin the package holds (not the build's).
set -euo pipefail
build="$1" app_id="$2"
work="$(mktemp -d)"
pid=
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >/dev/null
debs=("$work"/pkg/tollo_*.deb)
root="$work/root"
dpkg-deb -x "${debs[0]}" "$root"

fail() { echo "$*" >&2; exit 1; }
for f in usr/bin/tollo usr/bin/tollo_background \
    "usr/share/applications/$app_id.desktop" "usr/share/dbus-1/services/$app_id.service" \
    "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    usr/lib/systemd/user/tollo-background.service usr/lib/systemd/user/tollo-background.timer; do
    [[ -f "$root/$f" ]] || fail "the package lacks $f"
done
plugin="$(find "$root" -name 'libtollo_web.so')"
[[ -n "$plugin" ]] || fail "the package lacks the web plugin"
# The bus and the menu start the program where the package puts it.
grep -qx "Exec=/usr/bin/tollo" "$root/usr/share/dbus-1/services/$app_id.service" || fail "the service file starts something else"
grep -qx "ExecStart=/usr/bin/tollo_background" "$root/usr/lib/systemd/user/tollo-background.service" || fail "the unit starts something else"

# A home of its own, and no session bus: the program keeps to this test.
start() {
    local home="$work/home-$1"
    mkdir -p "$home/.config/Norrowind" "$home/run"
    chmod 700 "$home/run"
    [[ "$1" == sample ]] && printf '[General]\ndemo_mode_enabled=true\n' >"$home/.config/Norrowind/Tollo.conf"
    shift
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
        XDG_RUNTIME_DIR="$home/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" \
        QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" \
        QTWEBENGINE_CHROMIUM_FLAGS="--host-resolver-rules=MAP * ~NOTFOUND" \
        "$@" "$root/usr/bin/tollo" 2>"$work/log" &
    pid=$!
}
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; pid=; }

start sample env QT_QPA_PLATFORM=offscreen
for _ in $(seq 600); do
    grep -q "Frame rendered" "$work/log" && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; fail "the packaged tollo ended before its first frame"; }
    sleep 0.1
done
grep -q "Frame rendered" "$work/log" || { cat "$work/log" >&2; fail "no frame within 60 s"; }
if grep -E "qrc:|is not installed|Cannot load" "$work/log" >&2; then
    fail "the packaged tollo reports missing parts"
fi
stop
echo "the packaged tollo drew its first frame in the sample school"

if [[ -z "${DISPLAY:-}" ]]; then
    echo "no display: the web plugin's place is not tried"
    exit 0
fi
start signed-out env QT_QPA_PLATFORM=xcb
for _ in $(seq 600); do
    grep -q "$plugin" "/proc/$pid/maps" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; fail "the packaged tollo ended on the sign-in screen"; }
    sleep 0.1
done
grep -q "$plugin" "/proc/$pid/maps" || { cat "$work/log" >&2; fail "the sign-in screen did not load the packaged web plugin"; }
stop
echo "the packaged tollo loaded its own web plugin for the sign-in page"
