#!/usr/bin/env bash
# Drives device_tool_host through orvix-device as a user would from a shell.
set -u
tool=$1
host=$2
dir=$(mktemp -d)
chmod 700 "$dir"
export ORVIX_DEVICE_SOCKET=$dir/control/device.sock
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS EXPECTED-OUTPUT COMMAND...: runs the tool, compares both.
expect() {
  local status=$1 want=$2
  shift 2
  local got rc
  got=$("$tool" "$@" 2>&1)
  rc=$?
  [ "$rc" = "$status" ] || fail "orvix-device $*: status $rc, not $status ($got)"
  [ -z "$want" ] || [ "$got" = "$want" ] || fail "orvix-device $*: got '$got', wanted '$want'"
}

"$host" >"$dir/out" 2>&1 &
pid=$!
for _ in $(seq 100); do [ -S "$ORVIX_DEVICE_SOCKET" ] && break; sleep 0.1; done
[ -S "$ORVIX_DEVICE_SOCKET" ] || { fail "no socket came"; cat "$dir/out"; kill $pid; exit 1; }
[ "$(stat -c %a "$dir/control")" = 700 ] || fail "socket directory is not 0700"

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
