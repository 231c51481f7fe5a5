#!/bin/sh
# A private sound server for the tests, as every desktop has a sound server: one null sink named
# kivo_null (a sound card that plays into nothing, its monitor recordable), reached by anyone at
# unix:<folder>/native. Started before the tests and stopped after them (CTest fixture).
# Usage: sound_server.sh start|stop|check <record file>
# "check" says which of the server's processes has ended, with the end of its log, and fails, when
# one has: a test that finds no sound in its sink then blames the server, not the sound.
#
# The server is the one the machine has: PulseAudio where it is installed, else PipeWire with its
# session manager and its PulseAudio service (a desktop that runs PipeWire cannot have pulseaudio
# installed beside it). KIVO_TEST_SOUND_SERVER=pulseaudio|pipewire picks one by hand.
#
# Its socket, runtime and home folders are in a folder made for the run under /tmp (a Unix socket's
# path holds at most 107 bytes, which a deep build folder would pass), whose path "start" writes to
# the record file, where tests/support/with_test_servers.sh and "stop" find it. The server sees
# nothing of the user's: its own home and runtime folders, and no session bus or display.
set -eu
action=$1
record=$2

# The folder of the record, if it is one that "start" made.
recorded() {
    [ -f "$record" ] || return 0
    case $(cat "$record") in
    /tmp/kivo-sound.*) cat "$record" ;;
    esac
}

# The pids of the server's processes that still run.
pids() {
    [ -f "$dir/pids" ] || return 0
    while read -r pid name started; do
        if running "$pid" "$started"; then echo "$pid"; fi
    done <"$dir/pids"
}

# When the process started (in clock ticks since boot), or nothing if it has ended: one that nobody
# has reaped yet is a zombie.
started() {
    stat=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null)
    case $stat in
    '' | Z* | X*) ;;
    *) echo "$stat" | cut -d ' ' -f 20 ;;
    esac
}

# True while the process runs, not a later process that was given its pid.
running() {
    now=$(started "$1")
    [ -n "$now" ] && [ "$now" = "$2" ]
}

# The names of the server's processes that have ended, one a line.
ended() {
    [ -f "$dir/pids" ] || return 0
    while read -r pid name started; do
        if ! running "$pid" "$started"; then echo "$name"; fi
    done <"$dir/pids"
}

stop() {
    dir=$(recorded)
    if [ -n "$dir" ] && [ -f "$dir/pids" ]; then
        running=$(pids)
        for pid in $running; do
            kill "$pid" 2>/dev/null || true
        done
        for pid in $running; do
            i=0
            while [ -n "$(started "$pid")" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
            kill -9 "$pid" 2>/dev/null || true
        done
    fi
    [ -z "$dir" ] || rm -rf "$dir"
    rm -f "$record"
}

need() {
    command -v "$1" >/dev/null 2>&1 || { echo "missing $1 (package $2; scripts/setup installs it)"; exit 1; }
}

# Runs a server program in the background with the private folders, recording its pid, name and
# start; its output goes to a log of its own.
serve() {
    name=$(basename "$1")
    env -u DISPLAY -u WAYLAND_DISPLAY -u PULSE_SERVER -u PIPEWIRE_REMOTE \
        XDG_RUNTIME_DIR="$dir/runtime" PIPEWIRE_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir" \
        HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_STATE_HOME="$dir/home/.local/state" \
        XDG_DATA_HOME="$dir/home/.local/share" XDG_CACHE_HOME="$dir/home/.cache" \
        DBUS_SESSION_BUS_ADDRESS="$bus" setsid "$@" </dev/null >>"$dir/$name.log" 2>&1 &
    echo "$! $name $(started $!)" >>"$dir/pids"
}

# Asks the server; with the private home, where the client keeps its cookie.
client() {
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" pactl -s "unix:$dir/native" "$@"
}

# True while every server process runs.
alive() {
    [ -z "$(ended)" ]
}

# Says which server process ended, if one has, and fails then.
check() {
    dir=$(recorded)
    [ -n "$dir" ] && [ -d "$dir" ] || { echo "the private sound server is not running (no record $record)"; return 1; }
    gone=$(ended)
    [ -n "$gone" ] || return 0
    echo "the private sound server ($(cat "$dir/server")) has died: $(echo $gone | sed 's/ /, /g') ended" \
        "(their open-file limit: $(cat "$dir/open-files"))."
    for name in $gone; do
        echo "The end of $name's log:"
        tail -n 5 "$dir/$name.log"
    done
    return 1
}

# Waits for a socket to appear; false if a server process ended.
socket() {
    i=0
    until [ -S "$1" ]; do
        i=$((i + 1))
        [ $i -lt 200 ] && alive || return 1
        sleep 0.1
    done
}

# Waits until the PulseAudio protocol answers at the socket; false if a server process ended.
answers() {
    i=0
    until client info >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -lt 200 ] && alive || return 1
        sleep 0.1
    done
}

failed() {
    echo "the sound server ($server) did not start: $1"
    tail -n 20 "$dir"/*.log 2>/dev/null || true
    stop
    exit 1
}

start_pulseaudio() {
    cat >"$dir/server.pa" <<CONF
load-module module-null-sink sink_name=kivo_null rate=44100 channels=2 format=s16le norewinds=1
set-default-sink kivo_null
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
CONF
    serve pulseaudio -n -F "$dir/server.pa" --daemonize=no --system=no --use-pid-file=no \
        --exit-idle-time=-1 --disallow-exit --realtime=no --high-priority=no
    answers || failed "it does not answer at unix:$dir/native"
}

start_pipewire() {
    # Its session manager wants a session bus: a private one, that starts no services.
    need dbus-daemon dbus-daemon
    cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    serve dbus-daemon --nofork --config-file="$dir/bus.conf"
    socket "$dir/bus" || failed "its session bus made no socket"
    bus=unix:path=$dir/bus
    # The graph runs at the null sink's rate, so that what plays at it is recorded unresampled; no
    # sound card, camera or Bluetooth device of the machine is taken into the private graph.
    mkdir -p "$dir/home/.config/pipewire/pipewire.conf.d" "$dir/home/.config/wireplumber/main.lua.d" \
        "$dir/home/.config/wireplumber/bluetooth.lua.d"
    cat >"$dir/home/.config/pipewire/pipewire.conf.d/kivo.conf" <<CONF
context.properties = {
    default.clock.rate = 44100
    default.clock.allowed-rates = [ 44100 ]
}
CONF
    cat >"$dir/home/.config/wireplumber/main.lua.d/90-enable-all.lua" <<CONF
load_module("metadata")
default_access.enable()
device_defaults.enable()
stream_defaults.enable()
CONF
    echo "-- no Bluetooth devices" >"$dir/home/.config/wireplumber/bluetooth.lua.d/90-enable-all.lua"
    serve pipewire
    socket "$dir/runtime/pipewire-0" || failed "pipewire made no socket"
    serve wireplumber
    serve pipewire-pulse
    answers || failed "its PulseAudio service does not answer at unix:$dir/native"
    client load-module module-null-sink sink_name=kivo_null rate=44100 channels=2 format=s16le >/dev/null ||
        failed "the null sink cannot be made"
    client set-default-sink kivo_null || failed "the null sink cannot be the default"
}

case $action in
start)
    stop # one left by an interrupted run
    server=${KIVO_TEST_SOUND_SERVER:-}
    if [ -z "$server" ]; then
        if command -v pulseaudio >/dev/null 2>&1 || ! command -v pipewire-pulse >/dev/null 2>&1; then
            server=pulseaudio
        else
            server=pipewire
        fi
    fi
    need pactl pulseaudio-utils
    case $server in
    pulseaudio) need pulseaudio pulseaudio ;;
    pipewire)
        need pipewire pipewire
        need wireplumber wireplumber
        need pipewire-pulse pipewire-pulse
        ;;
    *) echo "KIVO_TEST_SOUND_SERVER is pulseaudio or pipewire, not $server"; exit 2 ;;
    esac
    dir=$(mktemp -d /tmp/kivo-sound.XXXXXX)
    echo "$dir" >"$record"
    mkdir -p "$dir/runtime" "$dir/home"
    chmod 700 "$dir/runtime"
    : >"$dir/pids"
    echo "$server" >"$dir/server"
    # A login gives a soft limit of 1024 open files; a PipeWire that many clients cut sounds of at
    # once holds some thousands for a while, and dies at its limit. Its servers may have what the
    # hard limit allows, as a session manager that raises it for them would give.
    ulimit -S -n "$(ulimit -H -n)"
    ulimit -S -n >"$dir/open-files"
    bus=disabled: # no session bus at all, unless the server's own
    "start_$server"
    echo "sound server ($server) at unix:$dir/native"
    ;;
stop)
    # A server that died during the run fails the run, also when no test heard the difference.
    dead=
    [ -z "$(recorded)" ] || dead=$(check) || true
    stop
    [ -z "$dead" ] || { echo "$dead"; exit 1; }
    ;;
check)
    check || exit 1
    ;;
*)
    echo "usage: $0 start|stop|check <record file>"
    exit 2
    ;;
esac
