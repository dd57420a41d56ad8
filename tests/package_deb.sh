#!/usr/bin/env bash
# Makes the Debian package from the existing build folder (no rebuild) and
# checks its control data: name, version, and dependencies that cover the Qt
# plug-ins and every shared library the programs link.
set -euo pipefail
build=${1:?usage: package_deb.sh BUILD_DIR}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg objdump ldd; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/skyloft_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single skyloft_*.deb in $(ls "$work")"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = skyloft ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.0.0 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "Maintainer or Description empty"

# Depends as bare package names, one a line.
depends=$(field Depends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/[[:space:]]//g' | sed '/^$/d')
needs() { grep -qx "$1" <<<"$depends" || fail "Depends lacks $1: $(field Depends)"; }
# The package that ships a file here, as dpkg knows it (the names differ
# between Debian releases).
owner_of() {
  local owner
  owner=$(dpkg -S "$1" 2>/dev/null || dpkg -S "/usr$1" 2>/dev/null || dpkg -S "${1#/usr}" 2>/dev/null) ||
    fail "no package owns $1"
  echo "${owner%%:*}"
}
# Every package named must exist here, or apt could never install it.
while read -r pkg; do
  apt-cache show "$pkg" >/dev/null 2>&1 || dpkg -s "$pkg" >/dev/null 2>&1 ||
    fail "Depends names $pkg, which is no known package"
done <<<"$depends"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/skyloft ./usr/bin/skyloft-settings \
         ./usr/share/applications/io.github.skyloft.Skyloft.desktop \
         ./usr/share/metainfo/io.github.skyloft.Skyloft.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/io.github.skyloft.Skyloft.svg \
         ./usr/share/man/man1/skyloft.1 ./usr/share/man/man1/skyloft-settings.1 \
         ./usr/lib/skyloft/skyloft-media.so ./usr/lib/skyloft/skyloft-store.so; do
  grep -qx "$f" <<<"$contents" || fail "the package lacks $f"
done

# The packaged programs' own libraries, and their plug-ins', each come
# from a package in Depends.
dpkg-deb -x "$deb" "$work/root"
media="$work/root/usr/lib/skyloft/skyloft-media.so"
store="$work/root/usr/lib/skyloft/skyloft-store.so"
for exe in "$work/root/usr/bin/skyloft" "$work/root/usr/bin/skyloft-settings" "$media" "$store"; do
  for lib in $(objdump -p "$exe" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldd "$exe" | awk -v lib="$lib" '$1 == lib {print $3}')
    [ -n "$path" ] || fail "$lib of ${exe##*/} is not found"
    pkg=$(owner_of "$path")
    needs "$pkg"
  done
done

# So do the plug-ins Qt loads at run time, which no linker records: the
# SQLite driver, and the media back end the audio window plays through.
# Qt 6.4 plays through GStreamer, whose base and good plug-ins decode; from
# 6.5 on Qt prefers its FFmpeg back end where it is installed, which comes
# with the multimedia library and needs no GStreamer at all.
multimedia=$(ldd "$media" | awk '$1 ~ /^libQt6Multimedia\.so/ {print $3}')
[ -n "$multimedia" ] || fail "the media plug-in does not link Qt Multimedia"
multimedia=$(readlink -f "$multimedia")
qt_version=${multimedia##*.so.}
plugins=$(dirname "$multimedia")/qt6/plugins
[ -f "$plugins/sqldrivers/libqsqlite.so" ] || fail "no SQLite driver in $plugins"
pkg=$(owner_of "$plugins/sqldrivers/libqsqlite.so")
needs "$pkg"
if dpkg --compare-versions "$qt_version" ge 6.5 && [ -f "$plugins/multimedia/libffmpegmediaplugin.so" ]; then
  pkg=$(owner_of "$plugins/multimedia/libffmpegmediaplugin.so")
  needs "$pkg"
else
  needs gstreamer1.0-plugins-base
  needs gstreamer1.0-plugins-good
fi
echo "PASS: $(field Depends)"
