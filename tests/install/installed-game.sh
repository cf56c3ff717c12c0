#!/bin/sh
# Installs the build into a fresh prefix and plays a castle from the installed files alone:
# another working directory, no $CASTELLI_ASSETS, so the program can only find its assets
# beside itself. Then the same program without them must stop with a message naming where it
# looked. Usage: installed-game.sh BUILD_DIR
set -eu
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/castelli-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset CASTELLI_ASSETS

cmake --install "$build" --prefix "$scratch/usr" >/dev/null
for f in bin/castelli share/cinque-castelli/banks/ProvaReadingIT.xml \
  share/applications/it.cinquecastelli.CinqueCastelli.desktop \
  share/icons/hicolor/scalable/apps/it.cinquecastelli.CinqueCastelli.svg \
  share/metainfo/it.cinquecastelli.CinqueCastelli.metainfo.xml; do
  [ -e "$scratch/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$scratch/usr/bin/castelli" --version | grep -E '^castelli [0-9.]+ \(commit [0-9a-f]+(, modified)?\)$'
"$scratch/usr/bin/castelli" autoplay --castle bisaccia --seed 1 --data-dir "$scratch/data"
"$scratch/usr/bin/castelli" check-banks

# Without its assets the installed program refuses to start a game.
mv "$scratch/usr/share/cinque-castelli" "$scratch/usr/share/moved-away"
status=0
"$scratch/usr/bin/castelli" autoplay --castle bisaccia >"$scratch/out" 2>&1 || status=$?
cat "$scratch/out"
[ "$status" -eq 2 ] || { echo "expected exit 2 without assets, got $status"; exit 1; }
grep -q "$scratch/usr/share/cinque-castelli (beside the program)" "$scratch/out" ||
  { echo "the message does not name the folder beside the program"; exit 1; }
echo "installed game: OK"
