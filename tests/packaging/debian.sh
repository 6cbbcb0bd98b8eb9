#!/usr/bin/env bash
# The Debian package as an administrator meets it: Debian's own checker on the built .deb, then a real
# install, the agent run by an ordinary user, the log's rotation, an upgrade, a failed removal, removal
# (the autostart entry stays, as a conffile, but goes inert) and purge. It installs on this machine, so it
# runs only as root and only where no corvellane package is installed; the purge at the end takes
# everything back.
#
#   debian.sh BUILD         the package that BUILD makes
#   debian.sh BUILD DEB     a package built elsewhere (the one built on the oldest release, on a newer one)
set -euo pipefail

build=$1
deb=${2:-}
work=$(mktemp -d)
# The test server's private ODBC configuration is for the agent this test starts, and only for it: the
# package's maintainer scripts and the checks of the driver's registration must see the machine's own.
test_odbc=${ODBCSYSINI:-}
unset ODBCSYSINI
fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

source "$(dirname "$0")/../support/skip.sh"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v lintian >/dev/null || skip "lintian is not installed"
command -v logrotate >/dev/null || skip "logrotate is not installed"
! dpkg -s corvellane >/dev/null 2>&1 || skip "a corvellane package is installed here, and this test would replace it"
[ ! -e /opt/corvellane ] || skip "/opt/corvellane is there without its package, and this test would change it"
# Rotated generations named by date, which the purge must take too (the folder goes only when empty).
dated=(/opt/corvellane/Log.txt-20261211 /opt/corvellane/Log.txt-20261212.gz /opt/corvellane/Log.txt-2026121114.backup)
trap 'dpkg --purge corvellane >/dev/null 2>&1 || true; rm -f "${dated[@]}"; rmdir /opt/corvellane 2>/dev/null || true; rm -rf "$work"' EXIT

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
log=/opt/corvellane/Log.txt
[ "$(stat -c '%a %U %G' "$log")" = "622 root root" ] || fail "Log.txt is $(stat -c '%a %U %G' "$log")"
pass "installed: the autostart entry tries the program it starts, and Log.txt is 0622 (users append, root reads)"

# The installed agent as a workstation's user meets it: an ordinary account, port 900 through the right
# the package gives the program, the test server's data source, a display of its own.
[ -n "$test_odbc" ] || skip "no test database (run under CTest's testdb fixture)"
display_number() { sed -n 1p "$work/display" 2>/dev/null; }
Xvfb -displayfd 3 -nolisten tcp -ac -screen 0 1280x800x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
cleanup_xvfb() { kill "$xvfb" 2>/dev/null || true; }
trap 'cleanup_xvfb; dpkg --purge corvellane >/dev/null 2>&1 || true; rm -f "${dated[@]}"; rmdir /opt/corvellane 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -n "$(display_number)" ] && break; sleep 0.1; done
[ -n "$(display_number)" ] || fail "Xvfb gave no display"
mkdir -p "$work/home" "$work/odbc"
cp "$test_odbc"/odbc*.ini "$work/odbc/"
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

# Rotation renames. Anyone may write to the log, so anyone may make it a sparse file of any size: renamed,
# it takes no more room than before, where a copy would write it all out. The new log takes the old one's
# mode, here one an administrator set.
truncate -s 1G "$log"
chmod 0600 "$log"
inode=$(stat -c %i "$log")
used=$(du -sk /opt/corvellane | cut -f1)
logrotate --state "$work/logrotate.state" /etc/logrotate.d/corvellane
[ "$(stat -c %i "$log.1" 2>/dev/null)" = "$inode" ] || fail "Log.txt was not renamed to Log.txt.1: $(ls -li /opt/corvellane)"
[ "$(stat -c '%s %a %U %G' "$log")" = "0 600 root root" ] || fail "the new Log.txt is $(stat -c '%s %a %U %G' "$log")"
[ "$(du -sk /opt/corvellane | cut -f1)" -le $((used + 64)) ] ||
  fail "rotating a sparse 1 GB log took the folder from $used KB to $(du -sk /opt/corvellane | cut -f1) KB"
echo small >"$log"
logrotate --state "$work/logrotate.state" /etc/logrotate.d/corvellane
[ ! -e "$log.2" ] && [ ! -e "$log.2.gz" ] || fail "a small log was rotated"
pass "logrotate: a log past 5 MB is renamed (a sparse 1 GB one without the disk's usage growing), keeps its mode; a small one is left alone"

# An upgrade (here the same version again) keeps the mode an administrator set.
dpkg -i "$deb" >/dev/null
[ "$(stat -c %a "$log")" = 600 ] || fail "the upgrade made Log.txt $(stat -c %a "$log")"
pass "upgrade: Log.txt keeps the mode an administrator set"

# A removal that fails after "prerm remove" has unregistered the driver: "postinst abort-remove" puts it back.
driver_setup() { odbcinst -q -d -n 'MySQL ODBC 5.1 Driver' 2>/dev/null | sed -n 's/^Setup=//p'; }
/var/lib/dpkg/info/corvellane.prerm remove
[ -z "$(driver_setup)" ] || fail "prerm remove left the driver registered"
/var/lib/dpkg/info/corvellane.postinst abort-remove
[ "$(driver_setup)" = /opt/corvellane/lib/libcorvellane-odbcsetup.so ] || fail "abort-remove left the driver unregistered"
pass "prerm remove then postinst abort-remove: the driver is registered again"

dpkg -r corvellane >/dev/null
[ -f "$entry" ] || fail "removal took the autostart entry, an administrator's conffile"
[ ! -e "$program" ] || fail "removal left $program"
pass "removed: the autostart entry stays as a conffile, and its TryExec names a program that is gone, so desktops skip it"

# Generations named by date, as logrotate names them with an administrator's dateext, and the one it moves
# aside when it finds a log in its way.
touch "${dated[@]}"
dpkg --purge corvellane >/dev/null
[ ! -e "$entry" ] && [ ! -e /etc/logrotate.d/corvellane ] || fail "purge left the conffiles"
[ ! -e /opt/corvellane ] || fail "purge left $(ls -A /opt/corvellane)"
pass "purged: nothing of the package is left"
