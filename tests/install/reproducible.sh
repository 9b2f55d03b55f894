#!/bin/bash
# Builds everything the project ships twice, from two clones, without SOURCE_DATE_EPOCH,
# in two settings as different as two packagers' machines, and compares it byte for
# byte: every file in the packages folders (the .deb and its -dbgsym, the RPM and its
# -debuginfo, the .tar.gz, the .zip), the Windows .exe and the web page.
#   first:  a folder on disk, umask 022, TZ=UTC, LC_ALL=C, the real clock, every core
#   second: a folder of another name and depth on a tmpfs, umask 077, a time zone 14
#           hours from UTC, LC_ALL=de_DE.UTF-8, the clock 397 days on (faketime), -j1,
#           and another host name (in a UTS namespace of its own, where the machine
#           allows one; where not, it says why and keeps this host's name)
# A difference is named down to the first member that differs (an archive's entry, its
# listing of modes, owners and times, or an RPM's header), and shown.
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
fail() {
  echo "ausweg tests: $*" >&2
  exit 1
}
command -v faketime >/dev/null || fail "reproducible: needs faketime (scripts/install-deps packaging)"
locale -a | grep -qx 'de_DE.utf8' || fail "reproducible: needs the locale de_DE.UTF-8 (scripts/install-deps test)"
[[ $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs ]] || fail "reproducible: needs a tmpfs at /dev/shm"

# The presets that make what is shipped: the Linux packages, the Windows program and
# the web page where their compilers are installed, and any other packaging preset.
presets=(package)
command -v x86_64-w64-mingw32-g++ >/dev/null && presets+=(windows)
command -v emcc >/dev/null && presets+=(web)
while read -r name _; do
  [[ $name =~ ^\"(rpm[^\"]*)\"$ ]] && presets+=("${BASH_REMATCH[1]}")
done < <(cd "$source" && cmake --list-presets=configure 2>/dev/null)

# Clones the source into $1 and builds and packs every preset there with $2 jobs.
build_all() {
  local tree="$1" jobs="$2" preset
  rm -rf "$tree"
  mkdir -p "$(dirname "$tree")"
  git clone -q "$source" "$tree"
  for preset in "${presets[@]}"; do
    echo "reproducible: $tree: $preset"
    (cd "$tree" && cmake --preset "$preset" && cmake --build --preset "$preset" -j"$jobs") >"$tree.log" 2>&1 ||
      { tail -30 "$tree.log" >&2; echo "ausweg tests: the $preset build in $tree failed" >&2; return 1; }
    if [[ -f $tree/build-$preset/CPackConfig.cmake ]]; then
      (cd "$tree/build-$preset" && cpack) >"$tree.log" 2>&1 ||
        { tail -30 "$tree.log" >&2; echo "ausweg tests: cpack in $tree/build-$preset failed" >&2; return 1; }
    fi
  done
}

# What is compared, relative to a clone: the packages and the programs as built.
artefacts() {
  (cd "$1" && find build-*/packages -maxdepth 1 -type f ! -name '*.cmake' -print 2>/dev/null
   ls build-windows/ausweg.exe build-web/ausweg.html 2>/dev/null) | sort
}

# Unpacks the artefact $1 into the folder $2: its members (a .deb's archives unpacked
# in turn, in place of their bytes) and, in $2.listing, what the archive says of each
# entry (modes, owners, sizes, times; an RPM's whole header).
unpack() {
  local artefact="$1" into="$2" member
  mkdir -p "$into"
  case "$artefact" in
    *.deb | *.ddeb)
      ar tv "$artefact" >"$into.listing"
      (cd "$into" && ar x "$artefact")
      for member in "$into"/*.tar.*; do
        unpack "$member" "$member.unpacked" && rm "$member"
      done
      ;;
    *.tar.gz | *.tar.xz | *.tar.zst | *.tar)
      tar tvf "$artefact" --full-time --numeric-owner >"$into.listing"
      tar xf "$artefact" -C "$into"
      ;;
    *.zip)
      zipinfo -l -T "$artefact" >"$into.listing"
      unzip -qo "$artefact" -d "$into"
      ;;
    *.rpm)
      rpm -qp --nosignature --xml "$artefact" >"$into.listing" 2>/dev/null
      (cd "$into" && rpm2cpio "$artefact" | cpio -idm --quiet 2>/dev/null)
      ;;
    *) cp "$artefact" "$into/" ;;
  esac
}

# Names the first member in which the artefact $3 differs between the clones $1 and
# $2 (its contents before the listings of its entries), and shows how.
show_difference() {
  local unpacked="$scratch/unpacked" file="$3" first=""
  rm -rf "$unpacked"
  unpack "$1/$file" "$unpacked/one"
  unpack "$2/$file" "$unpacked/two"
  first="$(cd "$unpacked" && { diff -rq --no-dereference one two 2>&1 || true; } | head -1)"
  if [[ $first =~ ^Files\ one/(.*)\ and\ two/ ]]; then
    first="${BASH_REMATCH[1]}"
  elif [[ $first =~ ^Only\ in\ (one|two)(/.*)?:\ (.*)$ ]]; then
    first="${BASH_REMATCH[2]#/}${BASH_REMATCH[2]:+/}${BASH_REMATCH[3]} (in the $([[ ${BASH_REMATCH[1]} == one ]] && echo first || echo second) build only)"
  elif ! cmp -s "$unpacked/one.listing" "$unpacked/two.listing"; then
    first="the listing of its entries"
  else
    first="its bytes only (the same members)"
  fi
  echo "ausweg tests: $file differs between the two builds; first in: $first" >&2
  if [[ $first == "the listing of its entries" ]]; then
    diff -u "$unpacked/one.listing" "$unpacked/two.listing" | head -40 >&2 || true
  elif [[ -f $unpacked/one/$first && -f $unpacked/two/$first ]]; then
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$unpacked/one/$first" "$unpacked/two/$first" 2>/dev/null | head -60 >&2 || true
    else
      cmp "$unpacked/one/$first" "$unpacked/two/$first" >&2 || true
    fi
  fi
}

# The second build on a host of another name, in a UTS namespace of its own.
other_host=()
other_name="$(hostname)-second"
if refused="$(unshare --uts hostname "$other_name" 2>&1)"; then
  other_host=(unshare --uts sh -c "hostname $other_name && exec \"\$@\"" sh)
  echo "reproducible: the second build runs on the host $other_name"
else
  echo "reproducible: the second build keeps this host's name, no UTS namespace here: ${refused:-unshare failed}"
fi
first="$scratch/one/ausweg"
second_scratch="$(mktemp -d /dev/shm/ausweg-reproducible.XXXXXX)"
trap 'rm -rf "$second_scratch"' EXIT
second="$second_scratch/a-second-folder/deeper/src"
(umask 022 && TZ=UTC LC_ALL=C LANG=C build_all "$first" "$(nproc)")
(umask 077 && export TZ=Pacific/Kiritimati LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 &&
  "${other_host[@]}" faketime -f +397d bash -c "$(declare -f build_all); $(declare -p source presets); build_all '$second' 1")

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
    show_difference "$first" "$second" "$file"
    failed=1
  fi
done <<<"$listed_first"
exit "$failed"
