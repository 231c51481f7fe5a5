#!/bin/sh
# A private print server for the tests: print_server.sh start|stop DIR
# "start" runs a CUPS scheduler with its own configuration, spool and logs in DIR, listening only on
# DIR/cups.sock, with two queues for a printer that holds A4 and cannot print within 12 points of
# the edge: "kivo-printer" (the default) accepts jobs and keeps them (it is paused, so nothing needs
# a filter), "kivo-refusing" refuses every job. Tests reach it with CUPS_SERVER=DIR/cups.sock.
# "stop" ends the scheduler that "start" left in DIR. Works as root and as any other user.
set -eu
action=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)

case $dir in
/ | "") echo "no folder for the print server" >&2; exit 2 ;;
esac

# Ends the scheduler of the pid file, if that process is still the scheduler.
stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    if [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = cupsd ] && kill "$pid" 2>/dev/null; then
      i=0
      while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    fi
    rm -f "$dir/cupsd.pid"
  fi
}

case $action in
stop)
  stop
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || { echo "cupsd is not installed (scripts/setup installs it)" >&2; exit 1; }
command -v lpadmin >/dev/null || { echo "lpadmin is not installed (scripts/setup installs it)" >&2; exit 1; }

# A Unix socket's path holds at most 107 bytes.
if [ ${#dir} -gt 95 ]; then
  echo "the folder $dir is too deep for the print server's socket" >&2
  exit 1
fi

stop
rm -rf "$dir"
mkdir -p "$dir/state" "$dir/cache" "$dir/spool/tmp" "$dir/log" "$dir/ppd"
chmod 755 "$dir"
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
setsid "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

export CUPS_SERVER=$sock
i=0
until [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
    echo "the private print server did not start:" >&2
    cat "$dir/log/error_log" >&2 2>/dev/null || true
    exit 1
  fi
  sleep 0.1
done

# lpadmin warns on every PPD that drivers are deprecated: its words go to the log unless it fails.
admin() {
  "$@" 2>"$dir/log/admin.err" || { cat "$dir/log/admin.err" >&2; exit 1; }
}
admin lpadmin -p kivo-printer -v "file:///dev/null" -P "$here/kivo-test-printer.ppd" -E
admin cupsdisable kivo-printer
admin lpadmin -d kivo-printer
admin lpadmin -p kivo-refusing -v "file:///dev/null" -P "$here/kivo-test-printer.ppd" -E
admin cupsreject -r "not accepting jobs" kivo-refusing
echo "print server on $sock"
