#!/usr/bin/env bash
# Builds the Debian package of BUILD_DIR with cpack, has lintian check it,
# checks what it holds (names, versions, RUNPATHs, stripped binaries, manual
# pages, completions, icon, documents), then unpacks it with dpkg-deb and runs
# every program from there (run_unpacked.sh) in a clean environment, with
# BUILD_DIR and SOURCE_DIR hidden under empty folders.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
version="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
case "$work/" in "$source"/* | "$build"/*) fail "the temporary folder $work is inside a tree to be hidden" ;; esac

arch="$(dpkg --print-architecture)"
triplet="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)"

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack failed"
}
deb="$work/out/orrery_${version}_${arch}.deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$work/out")"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libplist3 libcairo2; do
  grep -q "$library (>= " <<<"$depends" || fail "the computed dependencies lack $library: $depends"
done

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log"
  fail "lintian reports an error"
}

root="$work/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"
lib="$root/usr/lib/$triplet/orrery"

for program in orrery-defaults springboard-sim settings-sim orrery-device; do
  [ -x "$bin/$program" ] || fail "$program is not in the package"
done
for name in foundation runtime ui render; do
  so="$lib/liborrery-$name.so.0"
  [ -e "$so" ] || fail "$(basename "$so") is not in the package"
  soname="$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
  [ "$soname" = "liborrery-$name.so.0" ] || fail "$(basename "$so") has the SONAME '$soname'"
  [ ! -e "$lib/liborrery-$name.so" ] || fail "the package holds the link-time name liborrery-$name.so"
done
[ -f "$lib/libOrrery.so" ] || fail "libOrrery.so is not in $lib"
[ -f "$lib/OrrerySettings.bundle/OrrerySettings.so" ] || fail "the settings bundle is not in $lib"

# Every binary stripped, and finding its libraries only relative to itself.
while IFS= read -r -d '' file; do
  readelf -h "$file" >/dev/null 2>&1 || continue
  relative="${file#"$root"/}"
  if readelf -S "$file" | grep -qE '\.(symtab|debug_info)\b'; then fail "$relative is not stripped"; fi
  if readelf -d "$file" | grep -q '(RPATH)'; then fail "$relative has an RPATH, not a RUNPATH"; fi
  runpath="$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
  IFS=: read -ra entries <<<"$runpath"
  for entry in "${entries[@]}"; do
    case "$entry" in '$ORIGIN' | '$ORIGIN/'*) ;; *) fail "$relative searches '$entry'" ;; esac
  done
done < <(find "$root" -type f -print0)
for program in "$bin"/*; do
  runpath="$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
  [ "$runpath" = "\$ORIGIN/../lib/$triplet/orrery" ] || fail "$(basename "$program") has the RUNPATH '$runpath'"
done

# Each program's manual page (from its --help, with the hand-written
# description and examples) and completion; the scenario language's page.
man="$root/usr/share/man"
for program in "$bin"/*; do
  name="$(basename "$program")"
  page="$man/man1/$name.1.gz"
  [ -f "$page" ] || fail "no manual page for $name"
  for section in NAME SYNOPSIS DESCRIPTION EXAMPLES; do
    zcat "$page" | grep -q "^\.SH $section\$" || fail "the manual page of $name has no $section"
  done
  [ -f "$root/usr/share/bash-completion/completions/$name" ] || fail "no bash completion for $name"
done
zcat "$man/man5/orrery-scenario.5.gz" | grep -q '^\.SH COMMANDS OF THE HOME SCREEN' || fail "no scenario page"

doc="$root/usr/share/doc/orrery"
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -q 'Permission is hereby granted' "$doc/copyright" || fail "the copyright file lacks the licence text"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^orrery ($version)" || fail "the changelog does not start with $version"
# Every library the package depends on is acknowledged (pattern of the
# package's name ; the title of its acknowledgement).
for dependency in $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[|,]/ /g'); do
  acknowledged=""
  while IFS=';' read -r pattern words; do
    if [[ $dependency =~ ^($pattern)$ ]]; then acknowledged="$words"; fi
  done <<'LIBRARIES'
libc6;GNU C Library
libstdc\+\+6|libgcc-s1;GNU C++ Library and GCC runtime
libplist[0-9.-]*;libplist
libcairo2;cairo
libpixman-1-0;pixman
libsystemd0;libsystemd (sd-bus)
libpango-1\.0-0|libpangocairo-1\.0-0|libglib2\.0-0;Pango and GLib
libsdl2-2\.0-0;SDL
libturbojpeg0;libjpeg-turbo
libexpat1;Expat
librsvg2-2;librsvg
libx11-6|libxcb1|libxcb-ewmh2|libxcb-icccm4|libxrandr2;XCB and Xlib, with XRandR
libstartup-notification0;libstartup-notification
LIBRARIES
  [ -n "$acknowledged" ] || fail "the package depends on $dependency, which the acknowledgements do not name"
  grep -qxF "$acknowledged" "$doc/ACKNOWLEDGEMENTS" || fail "the acknowledgements lack $acknowledged (for $dependency)"
done

# The icon at each size it says it has, and as SVG; every desktop entry's
# program and icon in the package.
icons="$root/usr/share/icons/hicolor"
[ -f "$icons/scalable/apps/orrery.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$icons/${size}x${size}/apps/orrery.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  measured="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")"
  [ "$measured" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $measured"
done
for entry in "$root"/usr/share/applications/*.desktop; do
  [ -e "$entry" ] || continue
  exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
  [ -x "$bin/$exec_program" ] || fail "$(basename "$entry") starts $exec_program, which the package lacks"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  [ -f "$icons/scalable/apps/$icon.svg" ] || fail "$(basename "$entry") shows the icon $icon, which the package lacks"
done

# The programs run from the unpacked tree alone: the build and source trees
# are hidden in a mount namespace of their own, the environment is empty.
unshare --user --map-root-user --mount true 2>/dev/null || {
  echo "SKIP: this machine allows no user and mount namespace (unshare) to hide the build tree"
  exit 77
}
cp "$here/run_unpacked.sh" "$source/scripts/in-x-server.sh" "$work/"
hidden=("$source")
case "$build/" in "$source"/*) ;; *) hidden+=("$build") ;; esac
cd "$work"
unshare --user --map-root-user --mount bash -c '
  work="$1"
  shift
  for folder in "$@"; do mount -t tmpfs orrery-hidden "$folder"; done
  exec env -i PATH="$work/root/usr/bin:/usr/bin:/bin" HOME="$work/home" LANG=C.UTF-8 \
    bash "$work/run_unpacked.sh" "$work" "'"$version"'"' _ "$work" "${hidden[@]}"
