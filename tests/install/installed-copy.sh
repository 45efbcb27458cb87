#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix puts the program, its
# resources, the desktop entry, the hicolor icons and the AppStream metainfo where a
# desktop looks for them, and the installed program takes its resources from beside
# itself and starts into the start menu with every picture found.
#   installed-copy.sh <build-dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "installed copy: $*" >&2; exit 1; }
for f in bin/fizzpaw-land share/applications/land.fizzpaw.FizzpawLand.desktop \
  share/metainfo/land.fizzpaw.FizzpawLand.metainfo.xml share/fizzpaw-land/resources/content-scale \
  share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/fizzpaw-land.png; do
  [ -e "$prefix/$f" ] || fail "$f is missing"
done
grep -q '^Exec=fizzpaw-land$' "$prefix/share/applications/land.fizzpaw.FizzpawLand.desktop" || fail "the entry does not start fizzpaw-land"
grep -q '^Icon=fizzpaw-land$' "$prefix/share/applications/land.fizzpaw.FizzpawLand.desktop" || fail "the entry names another icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/"*.desktop; fi
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net "$prefix/share/metainfo/"*.xml >/dev/null || fail "the metainfo does not validate"; fi
# The program as the desktop entry starts it: by name, from the PATH.
"$prefix/bin/fizzpaw-land" --help | grep -qF "$prefix/share/fizzpaw-land/resources" ||
  fail "the installed program does not default to its own resources"
data=$(mktemp -d)
log=$(PATH="$prefix/bin:$PATH" fizzpaw-land --headless --no-draw --frames 300 --data-dir "$data" \
  --dump-state "$data/state.json" 2>&1 >/dev/null) || fail "the installed program failed: $log"
grep -q '"scene": *"StartScene"' "$data/state.json" || fail "not on the start menu: $(head -c 200 "$data/state.json")"
if grep -q "cannot load" <<<"$log"; then fail "pictures missing: $(grep "cannot load" <<<"$log" | head -3)"; fi
rm -rf "$data"
echo "installed copy: ok"
