#!/usr/bin/env bash
# The web engine is loaded from its plugin when a page first needs it: the
# program itself must not pull in any of its libraries, and the plugin must.
set -euo pipefail
app="$(ldd "$1")" plugin="$(ldd "$2")"
if grep -i webengine <<<"$app" >&2; then
    echo "the program links the web engine" >&2
    exit 1
fi
grep -q libQt6WebEngineCore <<<"$plugin" || { echo "the plugin does not link the web engine" >&2; exit 1; }
echo "the web engine comes only with its plugin"
