#!/bin/sh
# A private PulseAudio server for the sound tests, as every desktop has a sound server: one null sink
# (a sound card that plays into nothing, its monitor recordable), reached by anyone at
# unix:<folder>/native. Started before the sound tests and stopped after them (CTest fixture).
# Usage: sound_server.sh start|stop <folder>
set -eu
action=$1
dir=$2

stop() {
    if [ -f "$dir/pid" ]; then
        pid=$(cat "$dir/pid")
        kill "$pid" 2>/dev/null || true
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$dir/pid"
    fi
    rm -f "$dir/native"
}

case $action in
start)
    command -v pulseaudio >/dev/null 2>&1 || { echo "missing pulseaudio (package pulseaudio)"; exit 1; }
    command -v pactl >/dev/null 2>&1 || { echo "missing pactl (package pulseaudio-utils)"; exit 1; }
    stop # one left by an interrupted run
    mkdir -p "$dir/runtime" "$dir/home"
    chmod 700 "$dir/runtime"
    cat >"$dir/server.pa" <<CONF
load-module module-null-sink sink_name=kivo_null rate=44100 channels=2 format=s16le norewinds=1
set-default-sink kivo_null
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
CONF
    # Its own runtime and home folders, so nothing of a desktop's own server is touched.
    XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
        setsid pulseaudio -n -F "$dir/server.pa" --daemonize=no --system=no --use-pid-file=no \
        --exit-idle-time=-1 --disallow-exit --realtime=no --high-priority=no \
        --log-target=file:"$dir/server.log" </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/pid"
    i=0
    until pactl -s "unix:$dir/native" info >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -ge 100 ] || ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
            echo "the sound server did not start:"
            cat "$dir/server.log" 2>/dev/null || true
            stop
            exit 1
        fi
        sleep 0.1
    done
    echo "sound server at unix:$dir/native"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop <folder>"
    exit 2
    ;;
esac
