#!/bin/sh
# Makes a fresh Wine prefix for the tests, once per test run: nothing in it asks to
# install anything, windows are not handed to a window manager (without one Wine would
# wait for it after every box), and the relay trace shows MessageBoxA alone.
set -eu
prefix="$1"
rm -rf "$prefix"
export WINEPREFIX="$prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
wineboot -i >/dev/null 2>&1
cat > "$prefix/ausweg.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Debug]
"RelayInclude"="user32.MessageBoxA"
REG
wine regedit "$prefix/ausweg.reg" >/dev/null 2>&1
wineserver -w
