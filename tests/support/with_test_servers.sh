#!/bin/sh
# Runs one test with the test run's private servers in its environment, as CTest starts every test:
# with_test_servers.sh <sound record> <print record, or - for none> COMMAND [ARGUMENTS...]
# The servers keep their sockets in folders made for the run under /tmp, which their fixtures
# (sound_server.sh, printserver/print_server.sh) write to the record files in the build folder. A
# test without the print server gets a socket where no server listens: no printer at all.
set -eu
sound=$1
print=$2
shift 2

folder() {
    [ -f "$1" ] || { echo "the private $2 server is not running (no $1)"; exit 1; }
    cat "$1"
}

dir=$(folder "$sound" sound)
# A test started after the sound server died would blame what it plays for the silence it records.
"$(dirname "$0")/sound_server.sh" check "$sound" || exit 1
export PULSE_SERVER="unix:$dir/native"
if [ "$print" = - ]; then
    export CUPS_SERVER="$dir/no-print-server.sock"
else
    CUPS_SERVER="$(folder "$print" print)/cups.sock"
    export CUPS_SERVER
fi
# A home folder of the test's own, in the run's folder (removed with it): nothing in the user's home
# is read or written, and its path stays short (some tools cut long paths of their data short).
HOME=$(mktemp -d "$dir/home.XXXXXX")
export HOME
# The user's display and session bus are no business of a test: one on a display starts its own
# (run_x_test.sh), one that needs a bus a private one.
unset DISPLAY WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus"
exec "$@"
