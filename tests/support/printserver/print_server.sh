#!/bin/sh
# A private print server for the tests: print_server.sh start|stop RECORD
# "start" runs a CUPS scheduler with its own configuration, spool and logs in a folder made for the
# run under /tmp, whose path it writes to the file RECORD; it listens only on FOLDER/cups.sock, with
# two queues for a printer that holds A4 and cannot print within 12 points of the edge:
# "kivo-printer" (the default) accepts jobs and keeps them (it is paused, so nothing needs a filter),
# "kivo-refusing" refuses every job. Tests reach it with CUPS_SERVER=FOLDER/cups.sock
# (tests/support/with_test_servers.sh). "stop" ends the scheduler and removes the folder.
# Works as root and as any other user.
#
# The folder is under /tmp, never in the build folder: a Unix socket's path holds at most 107 bytes,
# and where AppArmor confines the scheduler (/usr/sbin/cupsd) it may use /tmp but not a home folder.
set -eu
action=$1
record=$2
here=$(cd "$(dirname "$0")" && pwd)
# Debian keeps the scheduler and the administration tools here, off an ordinary user's PATH.
sbin=/usr/sbin

# The folder of the record, if it is one that "start" made.
recorded() {
  [ -f "$record" ] || return 0
  case $(cat "$record") in
  /tmp/kivo-print.*) cat "$record" ;;
  esac
}

# Ends the scheduler of the pid file, if that process is still the scheduler, and removes its folder.
stop() {
  dir=$(recorded)
  if [ -n "$dir" ] && [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    if [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = cupsd ] && kill "$pid" 2>/dev/null; then
      i=0
      while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    fi
  fi
  [ -z "$dir" ] || rm -rf "$dir"
  rm -f "$record"
}

case $action in
stop)
  stop
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start|stop RECORD" >&2
  exit 2
  ;;
esac

for tool in cupsd:cups-daemon lpadmin:cups-client cupsenable:cups-client cupsdisable:cups-client \
  cupsreject:cups-client; do
  [ -x "$sbin/${tool%%:*}" ] || {
    echo "$sbin/${tool%%:*} is not installed (package ${tool#*:}; scripts/setup installs it)" >&2
    exit 1
  }
done
command -v lpstat >/dev/null || { echo "lpstat is not installed (package cups-client)" >&2; exit 1; }

stop # one left by an interrupted run
dir=$(mktemp -d /tmp/kivo-print.XXXXXX)
echo "$dir" >"$record"
mkdir -p "$dir/state" "$dir/cache" "$dir/spool/tmp" "$dir/log" "$dir/ppd"
sock=$dir/cups.sock
user=$(id -un)
group=$(id -gn)

# As root the scheduler runs its helpers as lp; as anybody else as that user.
if [ "$(id -u)" -eq 0 ]; then
  user=lp
  group=lp
fi

cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User $user
Group $group
FileDevice Yes
Sandboxing Relaxed
CONF

cat >"$dir/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
Browsing No
WebInterface No
DefaultShared No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

# In the foreground of a process of its own, its output in the log folder, so that nothing waits on it.
setsid "$sbin/cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

export CUPS_SERVER=$sock
i=0
until [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
    echo "the private print server did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    if [ "$(cat /sys/module/apparmor/parameters/enabled 2>/dev/null)" = Y ] && [ -e /etc/apparmor.d/usr.sbin.cupsd ]; then
      echo "AppArmor confines $sbin/cupsd (/etc/apparmor.d/usr.sbin.cupsd): see the kernel log (journalctl -k | grep apparmor) for what it refused" >&2
    fi
    stop
    exit 1
  fi
  sleep 0.1
done

# lpadmin warns on every PPD that drivers are deprecated: its words go to the log unless it fails.
admin() {
  "$@" 2>"$dir/log/admin.err" || { cat "$dir/log/admin.err" >&2; stop; exit 1; }
}
admin "$sbin/lpadmin" -p kivo-printer -v "file:///dev/null" -P "$here/kivo-test-printer.ppd" -E
admin "$sbin/cupsdisable" kivo-printer
admin "$sbin/lpadmin" -d kivo-printer
admin "$sbin/lpadmin" -p kivo-refusing -v "file:///dev/null" -P "$here/kivo-test-printer.ppd" -E
admin "$sbin/cupsreject" -r "not accepting jobs" kivo-refusing
echo "print server on $sock"
