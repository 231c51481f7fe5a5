#!/bin/sh
# Runs one test program as on a desktop: on a virtual X server of its own with a window manager
# (openbox), through Qt's X11 platform. The window manager maps the windows and keeps their states
# (_NET_WM_STATE) as a desktop panel reads them.
# Usage: run_x_test.sh <test program> [arguments...]
set -eu
for tool in openbox xprop; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool (package openbox or x11-utils)"; exit 1; }
done
export QT_QPA_PLATFORM=xcb
exec timeout 150 "$(dirname "$0")/with_display.sh" sh -c '
    log=$(mktemp)
    trap "rm -f \"$log\"" EXIT
    openbox --sm-disable >"$log" 2>&1 &
    wm=$!
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ "$tries" -ge 600 ]; then
            echo "the window manager did not start (openbox $(ps -o stat= -p "$wm" || echo ended)); its output:"
            cat "$log"
            exit 1
        fi
        sleep 0.05
    done
    rc=0
    "$@" || rc=$?
    kill "$wm" 2>/dev/null || true
    exit "$rc"' run_x_test "$@"
