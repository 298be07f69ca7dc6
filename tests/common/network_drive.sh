#!/usr/bin/env bash
# The default output folder never goes to a network share, even the one with the
# most space: a huge tmpfs becomes Wine's drive N: typed "network" (Wine reads a
# drive's type from HKLM\Software\Wine\Drives when its services start, so this
# prefix's own server is restarted), and drive_probe.exe must choose C: or D:.
# Needs root for the mount (skipped without it, as the full-disk test is).
#   network_drive.sh drive_probe.exe
set -euo pipefail
: "${VISTREL_WINE:?run inside tools/testenv.sh}"
if [ "$(id -u)" != 0 ]; then
  [ "${CI:-}" = true ] && { echo "the network drive needs root"; exit 1; }
  echo "skipped: the network drive needs root"; exit 0
fi
share=$(mktemp -d)
mount -t tmpfs -o size=1000T tmpfs "$share"
trap 'umount "$share"; rmdir "$share"' EXIT
ln -s "$share" "$WINEPREFIX/dosdevices/n:"
"$VISTREL_WINE" reg add 'HKLM\Software\Wine\Drives' /v n: /d network /f >/dev/null 2>&1
# This prefix's server only: the next program starts it again with the new type.
wineserver=$(dirname "$VISTREL_WINE")/wineserver64
"$wineserver" -k >/dev/null 2>&1 || true
"$wineserver" -w >/dev/null 2>&1 || true
chosen=$("$VISTREL_WINE" "$1" | tr -d '\r')
case $chosen in
  'C:\'|'D:\') echo "the default output folder goes to $chosen, not to the network drive N:" ;;
  *) echo "the default output folder goes to '$chosen' (the network drive is N:)"; exit 1 ;;
esac
