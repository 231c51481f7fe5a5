#!/bin/sh
# Runs the accessibility client against the demo program on a virtual X server, inside a private
# D-Bus session (which starts the accessibility bus on demand).
# Usage: run_atspi_test.sh <demo program> <client script>
set -eu
demo="$1"
client="$2"
for tool in dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool (package dbus)"; exit 1; }
done
# The distribution's Python carries the AT-SPI bindings.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
timeout 80 "$(dirname "$0")/../../support/with_display.sh" \
    dbus-run-session -- "$python" "$client" "$demo"
