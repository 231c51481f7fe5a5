#!/bin/sh
# Runs a command on a virtual X server of its own: with_display.sh COMMAND [ARGUMENTS...]
# The server picks a free display itself (-displayfd), so that tests started side by side never
# race for one; it ends with the command, whose exit status this script returns.
set -eu
command -v Xvfb >/dev/null 2>&1 || { echo "missing Xvfb (package xvfb)"; exit 1; }
dir=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    [ -z "$xvfb" ] || wait "$xvfb" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "the virtual X server did not start:"
        cat "$dir/xvfb.log"
        exit 1
    fi
    sleep 0.05
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
rc=0
"$@" || rc=$?
exit "$rc"
