#!/bin/sh
# Walks the road with the real programs on a virtual X server, inside a private D-Bus session
# (which starts the accessibility bus on demand): the client drives the screens over AT-SPI.
# Usage: run_road_walk.sh <program folder of the build> <tools folder of the build> <client script>
set -eu
for tool in dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool (package dbus)"; exit 1; }
done
# The distribution's Python carries the AT-SPI bindings.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
timeout 170 "$(dirname "$0")/../support/with_display.sh" \
    dbus-run-session -- "$python" "$3" "$1" "$2"
