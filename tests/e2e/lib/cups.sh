# SPDX-License-Identifier: GPL-3.0-or-later
# A print scheduler of the test's own: cupsd in the foreground with its
# configuration, spool, cache, state and logs in a scratch folder, listening
# on a local socket only, its filters run as the lp user, and one queue,
# tallimar-test, whose device is a file. CUPS_SERVER points the program and
# the lp tools at it. Source it after session.sh.
#
# start_cups FOLDER: starts the scheduler and sets up the queue as the
# default printer. wait_for_job N: waits until the queue has completed N
# jobs; $cups_output is the file the last one wrote.

cups_dir=
cupsd_pid=
cups_output=

stop_cups() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
    cupsd_pid=
  fi
  [ -n "$cups_dir" ] && rm -rf "$cups_dir"
  cups_dir=
}

start_cups() {
  command -v lpstat >/dev/null || fail "lpstat is not installed (the cups-client package)"
  id lp >/dev/null 2>&1 || fail "there is no lp user for the print filters"
  # The filters, run as lp, must reach the spool: a folder of its own that
  # anyone may pass through, outside the private scratch folder.
  cups_dir=$(mktemp -d /tmp/tallimar-cups.XXXXXX)
  chmod 755 "$cups_dir"
  mkdir -p "$cups_dir"/{spool/tmp,cache,state,log,out}
  chown lp:lp "$cups_dir"/{spool,spool/tmp,cache,state,log,out} 2>/dev/null
  chmod 1777 "$cups_dir/out"
  cat >"$cups_dir/cupsd.conf" <<EOF
Listen $cups_dir/cups.sock
LogLevel info
Browsing No
DefaultAuthType None
WebInterface No
MaxJobs 0
PreserveJobHistory Yes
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
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
  cat >"$cups_dir/cups-files.conf" <<EOF
User lp
Group lp
SystemGroup root
FileDevice Yes
ServerRoot $cups_dir
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
CacheDir $cups_dir/cache
StateDir $cups_dir/state
AccessLog $cups_dir/log/access_log
ErrorLog $cups_dir/log/error_log
PageLog $cups_dir/log/page_log
EOF
  export CUPS_SERVER=$cups_dir/cups.sock
  cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf" >"$cups_dir/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    fail "the print scheduler did not start: $(tail -5 "$cups_dir/log/cupsd.out" "$cups_dir/log/error_log" 2>/dev/null)"
  fi
  # A driver whose output is a PDF, so that the pages written can be
  # counted and drawn.
  local ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
  [ -f "$ppd" ] || fail "the PDF printer driver $ppd is missing (the cups-filters package)"
  cups_output=$cups_dir/out/job.prn
  lpadmin -p tallimar-test -E -v "file://$cups_output" -P "$ppd" 2>>"$cups_dir/log/lpadmin.out" ||
    fail "lpadmin could not add the queue: $(cat "$cups_dir/log/lpadmin.out")"
  lpadmin -d tallimar-test || fail "lpadmin could not make the queue the default printer"
  lpstat -d | grep -q "tallimar-test" || fail "the queue is not the default printer: $(lpstat -d 2>&1)"
}

# The paper of the queue: A4 or Letter.
set_cups_paper() {
  lpadmin -p tallimar-test -o "PageSize=$1" || fail "lpadmin could not set the paper to $1"
}

wait_for_job() {
  local done_jobs
  for _ in $(seq 300); do
    done_jobs=$(lpstat -W completed -o tallimar-test 2>/dev/null | wc -l)
    [ "$done_jobs" -ge "$1" ] && [ -z "$(lpstat -o tallimar-test 2>/dev/null)" ] && break
    sleep 0.1
  done
  [ "$done_jobs" -ge "$1" ] ||
    fail "the printer did not complete job $1 within 30 s: $(lpstat -W all -l -o tallimar-test 2>&1 | tail -5; tail -5 "$cups_dir/log/error_log")"
}
