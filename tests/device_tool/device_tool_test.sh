#!/usr/bin/env bash
# Drives device_tool_host through orvix-device as a user would from a shell,
# and points the tool at device controls (quiet_device) that do not answer.
set -u
tool=$1
host=$2
quiet=$3
dir=$(mktemp -d)
chmod 700 "$dir"
# Parents that do not exist yet are made with the socket's directory.
export ORVIX_DEVICE_SOCKET=$dir/missing/parents/control/device.sock
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS EXPECTED-OUTPUT COMMAND...: runs the tool, compares both.
# A tool that hangs is ended after a minute (status 124).
expect() {
  local status=$1 want=$2
  shift 2
  local got rc
  got=$(timeout 60 "$tool" "$@" 2>&1)
  rc=$?
  [ "$rc" = "$status" ] || fail "orvix-device $*: status $rc, not $status ($got)"
  [ -z "$want" ] || [ "$got" = "$want" ] || fail "orvix-device $*: got '$got', wanted '$want'"
}

# waitfor FILE TEXT: waits (at most 30 s) until the file holds the text.
waitfor() {
  for _ in $(seq 300); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# From a working directory of its own, so that a file the tool names is
# looked for where the tool runs, not where the program does. A screen the
# device has not is reported and the default is used.
(cd / && ORVIX_SCREEN=5000x5000x16 exec "$host") >"$dir/out" 2>&1 &
pid=$!
for _ in $(seq 100); do [ -S "$ORVIX_DEVICE_SOCKET" ] && break; sleep 0.1; done
[ -S "$ORVIX_DEVICE_SOCKET" ] || { fail "no socket came"; cat "$dir/out"; kill $pid; exit 1; }
[ "$(stat -c %a "$dir/missing/parents/control")" = 700 ] || fail "socket directory is not 0700"

# Devices that do not answer: one that takes the connection and says nothing,
# one that says its reply slowly, one whose queue of connections is full.
"$quiet" "$dir/silent.sock" silent >"$dir/silent.out" 2>&1 &
silent=$!
"$quiet" "$dir/slow.sock" trickle 8 250 >"$dir/slow.out" 2>&1 &
slow=$!
"$quiet" "$dir/full.sock" full >"$dir/full.out" 2>&1 &
full=$!
for f in silent slow full; do waitfor "$dir/$f.out" ready || fail "quiet_device $f did not start"; done
# The wait the tool has by default, given up in the background meanwhile.
(timeout 60 "$tool" --socket "$dir/silent.sock" state >"$dir/default.out" 2>&1
 echo $? >"$dir/default.status") &

expect 0 "dialog none" dialog
expect 0 "" tap 5000
expect 0 "dialog \"Orvix Server\"
field 2 BUTTON \"Exit\"
field 3 BUTTON \"Restart\"
field 1003 EDIT \"\"
field 1004 EDIT \"\"
field 1 BUTTON \"OK\"
field 1005 STATIC \"Pocket PC\"" dialog
expect 0 'field 1003 EDIT "My \"Device\""' set 1003 'My "Device"'
expect 0 'field 1004 EDIT "81"' type 1004 81
expect 1 "orvix-device: the dialog has no control 77" press 77
expect 1 "orvix-device: unknown command 'frobnicate'; try help" frobnicate
expect 0 "" post RFB "RFB Server" 0x7FFF 0x00100020 0xFFFF0060
expect 2 "" --socket "$dir/none.sock" state
long=$dir/$(printf 'd%.0s' $(seq 110))/device.sock
expect 2 "orvix-device: the socket path is too long (at most 107 bytes): $long" --socket "$long" state
expect 0 "screen 240x320x16 portrait" screen
grep -q "^ORVIX_SCREEN: '5000x5000x16' is out of range" "$dir/out" ||
  fail "ORVIX_SCREEN out of range not reported"

# load takes a relative file from the tool's working directory.
mkdir "$dir/pictures"
printf 'P6\n2 1\n255\n\377\000\000\000\000\377' >"$dir/pictures/picture.ppm"
here=$PWD
cd "$dir/pictures"
expect 0 "loaded 2x1" load picture.ppm 0 0
expect 0 "loaded 2x1" load ./picture.ppm
cd "$dir"
expect 0 "loaded 2x1" load "$dir/pictures/picture.ppm" 1 1
expect 1 "" load picture.ppm
cd "$here"

# A device that does not answer is given up, with status 2.
"$tool" --help | grep -q ORVIX_DEVICE_REPLY_TIMEOUT_MS || fail "--help does not tell the wait's setting"
export ORVIX_DEVICE_REPLY_TIMEOUT_MS=1000
expect 2 "orvix-device: the device at $dir/silent.sock did not answer within 1 second" \
  --socket "$dir/silent.sock" state
expect 2 "orvix-device: the device at $dir/full.sock did not answer within 1 second" \
  --socket "$dir/full.sock" state
# Each byte of a reply starts the wait anew: 2 s of reply in 250 ms steps.
expect 0 "xxxxxxxx" --socket "$dir/slow.sock" state
unset ORVIX_DEVICE_REPLY_TIMEOUT_MS
waitfor "$dir/default.status" "" || fail "the default wait did not end within 30 s"
[ "$(cat "$dir/default.status" 2>/dev/null)" = 2 ] ||
  fail "the default wait: status $(cat "$dir/default.status")"
[ "$(cat "$dir/default.out")" = \
  "orvix-device: the device at $dir/silent.sock did not answer within 10 seconds" ] ||
  fail "the default wait: $(cat "$dir/default.out")"
kill $silent $slow $full

kill -TERM $pid
status=124
for _ in $(seq 100); do
  if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; break; fi
  sleep 0.1
done
[ "$status" = 0 ] || fail "SIGTERM: the program ended with $status"
[ ! -e "$ORVIX_DEVICE_SOCKET" ] || fail "the socket is left behind"
grep -q '^command 1003 My "Device"$' "$dir/out" || fail "the dialog saw no change of 1003"
grep -q '^command 1004 8$' "$dir/out" && grep -q '^command 1004 81$' "$dir/out" ||
  fail "typing 81 did not notify 8 then 81"
grep -q '^mark 16 32 -1 96$' "$dir/out" || fail "the posted mark did not arrive as sent"
grep -q '^command 2 Exit$' "$dir/out" || fail "SIGTERM did not press Exit"
[ $failures = 0 ] || cat "$dir/out"
rm -rf "$dir"
exit $((failures > 0))
