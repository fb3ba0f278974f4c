#!/usr/bin/env bash
# A private print server for the tests: one cupsd of our own with one PDF queue, the default of that server.
#
#   cups-test-queue.sh start STATEDIR   start cupsd, add the queue "vellumry-pdf", make it the default
#   cups-test-queue.sh stop STATEDIR    stop exactly the cupsd that start began (its pid file), remove its files
#
# Everything of the server lives under STATEDIR: its configuration (ServerRoot STATEDIR/etc), cache, spool,
# state and logs. It listens only on the unix socket STATEDIR/cups.sock, never on port 631, so it sits beside
# any other cupsd of the machine without touching it. A client reaches it with
#
#   CUPS_SERVER=STATEDIR/cups.sock        (libcups, and through it Qt's CUPS print plugin)
#
# The queue uses the cups-pdf backend with Letter as its default media; every job becomes one PDF file in
# STATEDIR/pdf (the tests read it from VY_CUPS_PDF_DIR). The cups-pdf backend reads its configuration only
# from /etc/cups: a device URI cups-pdf:/NAME makes it read /etc/cups/cups-pdf-NAME.conf. So start writes
# one such file, named after a hash of STATEDIR so that two build trees never share it, and stop removes it.
#
# The script installs nothing: scripts/install-deps.sh brings cups, cups-client, cups-bsd,
# printer-driver-cups-pdf and ghostscript. The backend must run as root (as it does under CI).
set -euo pipefail

usage() { echo "usage: $0 start|stop STATEDIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
mkdir -p "$2"
state=$(cd "$2" && pwd -P)
queue=vellumry-pdf
instance="vy$(printf '%s' "$state" | sha1sum | cut -c1-12)"
instance_conf=/etc/cups/cups-pdf-$instance.conf
pidfile=$state/cupsd.pid
socket=$state/cups.sock

stop_server() {
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    if kill -0 "$pid" 2>/dev/null && grep -q cupsd "/proc/$pid/comm" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null && kill -9 "$pid" || true
    fi
    rm -f "$pidfile"
  fi
  rm -f "$instance_conf" "$socket"
}

case "$action" in
  stop)
    stop_server
    exit 0
    ;;
  start) ;;
  *) usage ;;
esac

for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf; do
  [ -x "$tool" ] || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || { echo "$ppd is missing: run scripts/install-deps.sh" >&2; exit 1; }

# A server left over from an earlier run of the same tree goes first.
stop_server
rm -rf "$state/etc" "$state/cache" "$state/spool" "$state/run" "$state/log" "$state/pdf" "$state/cups-pdf-spool"
mkdir -p "$state/etc/ppd" "$state/etc/ssl" "$state/cache" "$state/spool/tmp" "$state/run" "$state/log" \
         "$state/pdf" "$state/cups-pdf-spool"
# The filters run as lp and read the spool and cache.
chmod 755 "$state" "$state/etc" "$state/cache" "$state/run" "$state/log"
chmod 1777 "$state/pdf" "$state/cups-pdf-spool"
chgrp lp "$state/spool" "$state/spool/tmp" 2>/dev/null || true
chmod 710 "$state/spool"; chmod 1770 "$state/spool/tmp"

cat > "$state/etc/cups-files.conf" <<EOF
ServerRoot $state/etc
CacheDir $state/cache
RequestRoot $state/spool
TempDir $state/spool/tmp
StateDir $state/run
AccessLog $state/log/access_log
ErrorLog $state/log/error_log
PageLog $state/log/page_log
User lp
Group lp
SystemGroup root
FileDevice No
EOF

cat > "$state/etc/cupsd.conf" <<EOF
LogLevel info
Listen $socket
Browsing No
WebInterface No
DefaultShared No
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

cat > "$instance_conf" <<EOF
# Written by the test queue of $state; removed when it stops.
Out $state/pdf
AnonDirName $state/pdf
Spool $state/cups-pdf-spool
Grp lp
UserUMask 0000
AnonUMask 0000
LogType 0
EOF

/usr/sbin/cupsd -t -c "$state/etc/cupsd.conf" -s "$state/etc/cups-files.conf" >/dev/null
# Detached from the caller's terminal and process group, so CTest's setup test may end while it runs.
setsid /usr/sbin/cupsd -f -c "$state/etc/cupsd.conf" -s "$state/etc/cups-files.conf" \
  </dev/null >"$state/log/cupsd.out" 2>&1 &
echo $! > "$pidfile"

for _ in $(seq 1 100); do
  [ -S "$socket" ] && lpstat -h "$socket" -r >/dev/null 2>&1 && break
  sleep 0.1
done
if ! lpstat -h "$socket" -r >/dev/null 2>&1; then
  echo "cupsd did not come up; see $state/log" >&2
  cat "$state/log/error_log" "$state/log/cupsd.out" >&2 2>/dev/null || true
  stop_server
  exit 1
fi

lpadmin -h "$socket" -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" \
  -o PageSize=Letter -o media-default=Letter -o printer-error-policy=abort-job
lpadmin -h "$socket" -d "$queue"
echo "cupsd $(cat "$pidfile") on $socket, default queue $queue, PDFs in $state/pdf"
