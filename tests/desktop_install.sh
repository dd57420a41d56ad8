#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks what a desktop finds
# there: programs, menu entry, icons, software-centre data and manual page.
# The validators run when they are installed; without them the test reports
# itself skipped (77) after every other check has passed.
set -euo pipefail
build=${1:?usage: desktop_install.sh BUILD_DIR}
id=io.github.skyloft.Skyloft
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2; fail "cmake --install"; }

share=$prefix/share
for f in bin/skyloft bin/skyloft-settings; do
  [ -x "$prefix/$f" ] || fail "$f is not an installed program"
done
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
svg=$share/icons/hicolor/scalable/apps/$id.svg
manpage=$share/man/man1/skyloft-settings.1
browserpage=$share/man/man1/skyloft.1
for f in "$desktop" "$metainfo" "$svg" "$manpage" "$browserpage" "$share/doc/skyloft/README.md"; do
  [ -s "$f" ] || fail "missing ${f#"$prefix"/}"
done

# Menu entry: a web browser the desktop can hand addresses and pages to.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Type)" = Application ] || fail "Type=$(entry Type)"
[ "$(entry Name)" = Skyloft ] || fail "Name=$(entry Name)"
[ "$(entry Exec)" = "skyloft %U" ] || fail "Exec=$(entry Exec)"
[ "$(entry Categories)" = "Network;WebBrowser;" ] || fail "Categories=$(entry Categories)"
[ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon)"
[ "$(entry StartupNotify)" = true ] || fail "StartupNotify=$(entry StartupNotify)"
# The frame's real WM_CLASS is checked on an X server by the user roads.
[ "$(entry StartupWMClass)" = Skyloft ] || fail "StartupWMClass=$(entry StartupWMClass)"
types="text/html;application/xhtml+xml;x-scheme-handler/http;x-scheme-handler/https;"
[ "$(entry MimeType)" = "$types" ] || fail "MimeType=$(entry MimeType)"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
for type in ${types//;/ }; do
  grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the metainfo does not provide $type"
done

# The browser's own arguments answer without a display, a window or a store.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
(unset DISPLAY WAYLAND_DISPLAY; "$prefix/bin/skyloft" --version) >"$work/version" ||
  fail "skyloft --version exited $?"
[ "$(cat "$work/version")" = "skyloft 1.0.0" ] || fail "--version printed $(cat "$work/version")"
(unset DISPLAY WAYLAND_DISPLAY; "$prefix/bin/skyloft" --help) | grep -q '^Usage: skyloft ' ||
  fail "skyloft --help"
[ ! -e "$XDG_CONFIG_HOME" ] || fail "--help or --version touched the settings"
grep -q '^\.SH ONE RUNNING SKYLOFT' "$browserpage" || fail "skyloft(1) lost the one-instance rule"

# Each themed icon is a PNG of the size its folder promises.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 32 48; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "missing ${size}x${size} icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
grep -q '<svg[^>]*viewBox="0 0 256 256"' "$svg" || fail "the scalable icon is no square SVG"

# The manual page's exit statuses and example, against the installed command.
settings=$prefix/bin/skyloft-settings
"$settings" set Plugin plugin://chess "xboard" || fail "set exited $?"
[ "$("$settings" get Plugin plugin://chess)" = xboard ] || fail "get after set"
[ "$("$settings" list Plugin)" = "$(printf 'Plugin\tplugin://chess\txboard')" ] || fail "list"
status=0; "$settings" get Plugin plugin://none >/dev/null || status=$?
[ $status -eq 1 ] || fail "get of nothing exited $status, not 1"
status=0; "$settings" frobnicate 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "bad usage exited $status, not 2"
grep -q 'skyloft\\-settings set Plugin plugin://chess "xboard"' "$manpage" ||
  fail "the manual page lost its example"

skipped=()
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
  skipped+=(desktop-file-validate)
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
  appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
else
  skipped+=(appstreamcli)
fi
if command -v groff >/dev/null; then
  for page in "$manpage" "$browserpage"; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "manual page ${page##*/}: $warnings"
  done
fi
if [ ${#skipped[@]} -gt 0 ]; then
  echo "SKIP: not installed: ${skipped[*]}"
  exit 77
fi
echo "PASS"
