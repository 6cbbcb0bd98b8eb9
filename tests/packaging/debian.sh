#!/usr/bin/env bash
# The Debian package as an administrator meets it: Debian's own checker on the built .deb, then a real
# install, the log's rotation, removal (the autostart entry stays, as a conffile, but goes inert) and
# purge. It installs on this machine, so it runs only as root and only where no corvellane package is
# installed; the purge at the end takes everything back.
#
#   debian.sh BUILD         the package that BUILD makes
#   debian.sh BUILD DEB     a package built elsewhere (the one built on the oldest release, on a newer one)
set -euo pipefail

build=$1
deb=${2:-}
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

source "$(dirname "$0")/../support/skip.sh"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v lintian >/dev/null || skip "lintian is not installed"
command -v logrotate >/dev/null || skip "logrotate is not installed"
! dpkg -s corvellane >/dev/null 2>&1 || skip "a corvellane package is installed here, and this test would replace it"
[ ! -e /opt/corvellane ] || skip "/opt/corvellane is there without its package, and this test would change it"
trap 'dpkg --purge corvellane >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

if [ -z "$deb" ]; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
  deb=$(ls "$work"/package/corvellane_*.deb)
fi
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
! grep -E '^[EW]: ' "$work/lintian.txt" || fail "lintian reported the above"
pass "lintian: no error or warning but the override for the agent's folder under /opt"
# Qt's private ABI changes with every Qt release, and Debian makes a program that uses it depend on
# qt6-base-abi of one version: such a package would install on the release it was built on alone.
depends=$(dpkg-deb -f "$deb" Depends)
! grep -q 'qt6-base-abi' <<<"$depends" || fail "the package depends on Qt's private ABI: $depends"
pass "the package depends on no private Qt ABI, so one package serves every release with Qt 6.4 or later"

dpkg -i "$deb" >/dev/null
entry=/etc/xdg/autostart/corvellane.desktop
program=$(sed -n 's/^TryExec=//p' "$entry")
[ "$program" = "$(sed -n 's/^Exec=//p' "$entry")" ] || fail "the autostart entry's TryExec is '$program'"
[ -x "$program" ] || fail "$program is not installed"
[ "$(stat -c %a /opt/corvellane/Log.txt)" = 666 ] || fail "Log.txt mode is $(stat -c %a /opt/corvellane/Log.txt)"
pass "installed: the autostart entry tries the program it starts"

# The installed agent as a workstation's user meets it: an ordinary account, port 900 through the right
# the package gives the program, the test server's data source, a display of its own.
[ -n "${ODBCSYSINI:-}" ] || skip "no test database (run under CTest's testdb fixture)"
display_number() { sed -n 1p "$work/display" 2>/dev/null; }
Xvfb -displayfd 3 -nolisten tcp -ac -screen 0 1280x800x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
cleanup_xvfb() { kill "$xvfb" 2>/dev/null || true; }
trap 'cleanup_xvfb; dpkg --purge corvellane >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -n "$(display_number)" ] && break; sleep 0.1; done
[ -n "$(display_number)" ] || fail "Xvfb gave no display"
mkdir -p "$work/home" "$work/odbc"
cp "$ODBCSYSINI"/odbc*.ini "$work/odbc/"
chown nobody "$work/home"
# A sanitized build's agent reports through these, with suppression files that nobody can read too.
sanitizer_env=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  value=${!name:-}
  [ -n "$value" ] || continue
  if [[ "$value" =~ suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[1]}" "$work/$name.supp"
    value=${value/"${BASH_REMATCH[1]}"/"$work/$name.supp"}
  fi
  sanitizer_env+=("$name=$value")
done
chmod -R a+rX "$work"
setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
  env -i PATH=/usr/bin:/bin HOME="$work/home" DISPLAY=":$(display_number)" ODBCSYSINI="$work/odbc" \
  LC_ALL=pt_BR.UTF-8 "${sanitizer_env[@]}" "$program" >"$work/agent.out" 2>&1 &
agent=$!
listening() { ss -ltnpH 'sport = :900' | grep -q "pid=$agent,"; }
window() { DISPLAY=":$(display_number)" xdotool search --onlyvisible --pid "$agent" --name '^CorvelLane' >/dev/null 2>&1; }
for _ in $(seq 1 300); do listening && window && break; kill -0 "$agent" 2>/dev/null || break; sleep 0.1; done
listening || fail "the agent, run as nobody, does not listen on port 900: $(cat "$work/agent.out")"
window || fail "the agent, run as nobody, shows no window: $(cat "$work/agent.out") $(cat /opt/corvellane/Log.txt)"
grep -q 'Remetentes permitidos' /opt/corvellane/Log.txt || fail "the agent did not log its start: $(cat /opt/corvellane/Log.txt)"
kill -TERM "$agent"
rc=0
wait "$agent" || rc=$?
[ "$rc" = 0 ] || fail "the agent ended with status $rc on SIGTERM: $(cat "$work/agent.out")"
cleanup_xvfb
pass "an ordinary user's agent binds port 900, connects to the database, shows its window and ends on SIGTERM"

# The log past its size: copied to Log.txt.1 and emptied in place, so an agent that holds it open goes on
# appending to the same file.
head -c 6M /dev/zero | tr '\0' 'x' >/opt/corvellane/Log.txt
exec 3>>/opt/corvellane/Log.txt
logrotate --state "$work/logrotate.state" /etc/logrotate.d/corvellane
[ "$(stat -c %s /opt/corvellane/Log.txt)" = 0 ] || fail "Log.txt is $(stat -c %s /opt/corvellane/Log.txt) bytes after rotation"
[ "$(stat -c %s /opt/corvellane/Log.txt.1)" = $((6 * 1024 * 1024)) ] || fail "Log.txt.1: $(ls -l /opt/corvellane)"
echo "after" >&3
exec 3>&-
[ "$(cat /opt/corvellane/Log.txt)" = after ] || fail "the open log was not written in place after rotation"
[ "$(stat -c %a /opt/corvellane/Log.txt)" = 666 ] || fail "rotation changed Log.txt's mode"
echo small >/opt/corvellane/Log.txt
logrotate --state "$work/logrotate.state" /etc/logrotate.d/corvellane
[ ! -e /opt/corvellane/Log.txt.2 ] && [ ! -e /opt/corvellane/Log.txt.2.gz ] || fail "a small log was rotated"
pass "logrotate: a log past 5 MB is copied and emptied in place, a small one is left alone"

dpkg -r corvellane >/dev/null
[ -f "$entry" ] || fail "removal took the autostart entry, an administrator's conffile"
[ ! -e "$program" ] || fail "removal left $program"
pass "removed: the autostart entry stays as a conffile, and its TryExec names a program that is gone, so desktops skip it"

dpkg --purge corvellane >/dev/null
[ ! -e "$entry" ] && [ ! -e /etc/logrotate.d/corvellane ] || fail "purge left the conffiles"
[ ! -e /opt/corvellane ] || fail "purge left $(ls -A /opt/corvellane)"
pass "purged: nothing of the package is left"
