#!/bin/bash
# Builds everything the project ships twice, from two clones in two folders of
# different names and depths, without SOURCE_DATE_EPOCH, and compares it byte for
# byte: every file in the packages folders (the .deb, the .tar.gz, the .zip, and any
# other package a preset makes), the Windows .exe and the web page. A difference is
# named, and shown with diffoscope where it is installed.
#   reproducible.sh SOURCE SCRATCH
# Two whole builds take minutes: it runs only under CI (CI=true), and exits 77
# (skipped) elsewhere.
set -euo pipefail
source="$1"
scratch="$2"
if [[ ${CI:-} != true ]]; then
  echo "reproducible: two whole builds run only under CI (CI=true)"
  exit 77
fi
unset SOURCE_DATE_EPOCH

# The presets that make what is shipped: the Linux packages, the Windows program and
# the web page where their compilers are installed, and any other packaging preset.
presets=(package)
command -v x86_64-w64-mingw32-g++ >/dev/null && presets+=(windows)
command -v emcc >/dev/null && presets+=(web)
while read -r name _; do
  [[ $name =~ ^\"(rpm[^\"]*)\"$ ]] && presets+=("${BASH_REMATCH[1]}")
done < <(cd "$source" && cmake --list-presets=configure 2>/dev/null)

# Clones the source into $1 and builds and packs every preset there.
build_all() {
  local tree="$1" preset
  rm -rf "$tree"
  mkdir -p "$(dirname "$tree")"
  git clone -q "$source" "$tree"
  for preset in "${presets[@]}"; do
    echo "reproducible: $tree: $preset"
    (cd "$tree" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" >/dev/null) ||
      { echo "ausweg tests: the $preset build in $tree failed" >&2; return 1; }
    if [[ -f $tree/build-$preset/CPackConfig.cmake ]]; then
      (cd "$tree/build-$preset" && cpack >/dev/null) ||
        { echo "ausweg tests: cpack in $tree/build-$preset failed" >&2; return 1; }
    fi
  done
}

# What is compared, relative to a clone: the packages and the programs as built.
artefacts() {
  (cd "$1" && find build-*/packages -maxdepth 1 -type f ! -name '*.cmake' -print 2>/dev/null
   ls build-windows/ausweg.exe build-web/ausweg.html 2>/dev/null) | sort
}

first="$scratch/one/ausweg"
second="$scratch/a-second-folder/deeper/src"
build_all "$first"
build_all "$second"

listed_first="$(artefacts "$first")"
listed_second="$(artefacts "$second")"
if [[ $listed_first != "$listed_second" ]]; then
  echo "ausweg tests: the two builds made different files:" >&2
  diff <(echo "$listed_first") <(echo "$listed_second") >&2 || true
  exit 1
fi
if [[ -z $listed_first ]]; then
  echo "ausweg tests: the builds made nothing to compare" >&2
  exit 1
fi
failed=0
while read -r file; do
  if cmp -s "$first/$file" "$second/$file"; then
    echo "same bytes: $file"
  else
    echo "ausweg tests: $file differs between two builds of the same source" >&2
    command -v diffoscope >/dev/null && diffoscope "$first/$file" "$second/$file" >&2 || true
    failed=1
  fi
done <<<"$listed_first"
exit "$failed"
