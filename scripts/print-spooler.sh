#!/usr/bin/env bash
# A private print spooler for the Windows tests: its own cupsd with one PDF printer
# (cups-pdf), listening only on a socket in FOLDER, so tests of several trees or machines'
# users never share a queue. The printed PDFs land in FOLDER/out.
#   print-spooler.sh start FOLDER   prints  CUPS_SERVER=<socket>  for the tests' environment
#   print-spooler.sh stop FOLDER
set -euo pipefail
cmd=${1:?usage: print-spooler.sh start|stop FOLDER}
dir=${2:?usage: print-spooler.sh start|stop FOLDER}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# The queue's name picks cups-pdf's configuration file, which it reads only from /etc/cups.
queue=GlimPDF$(printf %s "$dir" | md5sum | cut -c1-8)
conf=/etc/cups/cups-pdf-$queue.conf
sock=$dir/cups.sock

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
    rm -f "$dir/cupsd.pid"
  fi
  rm -f "$conf"
}

case $cmd in
  stop) stop ;;
  start)
    stop
    rm -rf "$dir/etc" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/tmp" "$dir/out"
    mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
    chmod 0755 "$dir" "$dir/etc"
    chmod 0777 "$dir/out"
    cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
CONF
    cat >"$dir/etc/cupsd.conf" <<CONF
Listen $sock
Browsing Off
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
    cat >"$conf" <<CONF
Out $dir/out
AnonDirName $dir/out
Label 0
UserUMask 0000
CONF
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.1; done
    [ -S "$sock" ] || { echo "cupsd did not start: $(cat "$dir/log/cupsd.out")" >&2; stop; exit 1; }
    lpadmin -h "$sock" -p "$queue" -v "cups-pdf:/$queue" -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    lpadmin -h "$sock" -d "$queue"
    echo "CUPS_SERVER=$sock"
    ;;
  *) echo "unknown command: $cmd" >&2; exit 2 ;;
esac
