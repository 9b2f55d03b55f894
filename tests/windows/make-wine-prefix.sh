#!/bin/sh
# Makes a fresh Wine prefix for the tests, once per test run: nothing in it asks to
# install anything, windows are not handed to a window manager (without one Wine would
# wait for it after every box), and the relay trace shows the two message box calls and
# the ANSI code page the program asks for, nothing else.
# On a busy machine wineboot may end before the prefix is made: it is waited for, tried
# once more, and a prefix that still is not there is reported with Wine's own words.
set -eu
prefix="$1"
log="$prefix.log"
export WINEPREFIX="$prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=err+all

# Makes the prefix and waits until this prefix's wineserver has written it out.
boot() {
  rm -rf "$prefix"
  wineboot -i >>"$log" 2>&1 || echo "wineboot ended with status $?" >>"$log"
  wineserver -w >>"$log" 2>&1 || true
  [ -f "$prefix/system.reg" ] && [ -f "$prefix/user.reg" ]
}

: >"$log"
if ! boot; then
  echo "make-wine-prefix: the first wineboot left no prefix; trying once more" >&2
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if ! boot; then
    echo "ausweg tests: cannot make the Wine prefix $prefix: wineboot left no registry; its output:" >&2
    cat "$log" >&2
    exit 1
  fi
fi

cat > "$prefix/ausweg.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Debug]
"RelayInclude"="user32.MessageBoxA;user32.MessageBoxW;kernel32.GetACP"
REG
if ! wine regedit "$prefix/ausweg.reg" >>"$log" 2>&1; then
  echo "ausweg tests: cannot set up the Wine prefix $prefix: regedit failed; its output:" >&2
  cat "$log" >&2
  exit 1
fi
wineserver -w
if ! grep -q '"RelayInclude"="user32.MessageBoxA;user32.MessageBoxW;kernel32.GetACP"' "$prefix/user.reg"; then
  echo "ausweg tests: the Wine prefix $prefix did not take the tests' settings" >&2
  exit 1
fi
