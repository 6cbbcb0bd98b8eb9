# The StatusNotifier side of a desktop's tray, questioned over the session bus as the desktop's own host
# does: its watcher, the agent's item, the item's properties, its Activate call and its menu
# (com.canonical.dbusmenu). Sourced after lib.sh by the tests of desktops that offer it.

bus_has() {
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

watcher_up() { bus_has org.kde.StatusNotifierWatcher; }

watcher_get() {
  gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}

# A watcher without a host draws nothing: the desktop's tray has to have said it is there.
host_registered() { watcher_get IsStatusNotifierHostRegistered | grep -q true; }

# The items the watcher knows, one a line: "SERVICE/PATH", "SERVICE@/PATH" (GNOME's extension) or
# "SERVICE".
registered_items() { watcher_get RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'"; }

service_of() {
  local service=${1%%/*}
  echo "${service%@}"
}

# item_of PID: the registered item whose bus connection belongs to that process.
item_of() {
  local item
  for item in $(registered_items); do
    gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
      -m org.freedesktop.DBus.GetConnectionUnixProcessID "$(service_of "$item")" 2>/dev/null | grep -q "uint32 $1," &&
      echo "$item" && return 0
  done
  return 1
}

# use_item PID [SECONDS]: waits for the process's item and makes it the one the calls below address.
use_item() {
  wait_for "${2:-20}" item_of "$1" || return 1
  local item
  item=$(item_of "$1")
  item_service=$(service_of "$item")
  item_path=/StatusNotifierItem
  [[ "$item" != */* ]] || item_path=/${item#*/}
}

item_get() {
  gdbus call --session -d "$item_service" -o "$item_path" -m org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierItem "$1"
}

# item_call METHOD: what the host calls on a click (Activate, SecondaryActivate), at a point of the screen.
item_call() { gdbus call --session -d "$item_service" -o "$item_path" -m "org.kde.StatusNotifierItem.$1" 0 0; }

# menu_layout: the item's whole menu as the host reads it.
menu_layout() {
  local menu
  menu=$(item_get Menu | grep -o "'/[^']*'" | tr -d "'")
  gdbus call --session -d "$item_service" -o "$menu" -m com.canonical.dbusmenu.GetLayout 0 -- -1 '@as []'
}

# menu_entry LABEL: the id of the menu's entry with that label.
menu_entry() { menu_layout | grep -o "([0-9]*, {[^}]*'label': <'$1'>" | grep -o '^([0-9]*' | tr -d '('; }

# click_menu LABEL: the host's click on that entry.
click_menu() {
  local menu id
  menu=$(item_get Menu | grep -o "'/[^']*'" | tr -d "'")
  id=$(menu_entry "$1")
  [ -n "$id" ] || fail "the menu has no entry '$1': $(menu_layout)"
  gdbus call --session -d "$item_service" -o "$menu" -m com.canonical.dbusmenu.Event "$id" clicked '<int32 0>' 0 \
    >/dev/null
}
