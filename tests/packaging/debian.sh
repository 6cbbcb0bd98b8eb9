#!/usr/bin/env bash
# The Debian package as an administrator meets it: Debian's own checker on the built .deb, then a real
# install, the log's rotation, an upgrade, a failed removal, removal (the autostart entry stays, as a
# conffile, but goes inert) and purge. It installs on this machine, so it runs only as root and only where
# no corvellane package is installed; the purge at the end takes everything back.
set -euo pipefail

build=$1
work=$(mktemp -d)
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

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/corvellane_*.deb)
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
! grep -E '^[EW]: ' "$work/lintian.txt" || fail "lintian reported the above"
pass "lintian: no error or warning but the override for the agent's folder under /opt"

dpkg -i "$deb" >/dev/null
entry=/etc/xdg/autostart/corvellane.desktop
program=$(sed -n 's/^TryExec=//p' "$entry")
[ "$program" = "$(sed -n 's/^Exec=//p' "$entry")" ] || fail "the autostart entry's TryExec is '$program'"
[ -x "$program" ] || fail "$program is not installed"
log=/opt/corvellane/Log.txt
[ "$(stat -c '%a %U %G' "$log")" = "622 root root" ] || fail "Log.txt is $(stat -c '%a %U %G' "$log")"
pass "installed: the autostart entry tries the program it starts, and Log.txt is 0622 (users append, root reads)"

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
