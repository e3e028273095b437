#!/usr/bin/env bash
# Installs the build into a staging folder as a package would and checks
# what a desktop finds there: the program, the menu entry and its icon in the
# hicolor theme, the AppStream description and the manual page, each passing
# its validator, and the package's copyright file.
set -euo pipefail
build="${1:?build folder}"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null

share="$stage/usr/share"
for f in usr/bin/zunt \
         usr/share/applications/io.zunt.Zunt.desktop \
         usr/share/metainfo/io.zunt.Zunt.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/io.zunt.Zunt.svg \
         usr/share/icons/hicolor/48x48/apps/io.zunt.Zunt.png \
         usr/share/icons/hicolor/128x128/apps/io.zunt.Zunt.png \
         usr/share/icons/hicolor/256x256/apps/io.zunt.Zunt.png \
         usr/share/man/man1/zunt.1 \
         usr/share/doc/zunt/copyright; do
  [ -f "$stage/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
[ -x "$stage/usr/bin/zunt" ] || { echo "zunt is not executable" >&2; exit 1; }
# The modules, where the program looks for them beside its own folder.
for module in zunt_charts zunt_mime; do
  find "$stage/usr" -path "*/zunt/$module.so" | grep -q . || { echo "not installed: the module $module" >&2; exit 1; }
done

# The PNGs are of the sizes of their folders.
for size in 48 128 256; do
  dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' \
         "$share/icons/hicolor/${size}x${size}/apps/io.zunt.Zunt.png")
  [ "$dims" = "${size}x${size}" ] || { echo "icon ${size}: $dims" >&2; exit 1; }
done

desktop="$share/applications/io.zunt.Zunt.desktop"
out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out" >&2; exit 1; }
if grep -qE 'error|warning' <<<"$out"; then echo "$out" >&2; exit 1; fi
grep -qx 'Exec=zunt %F' "$desktop" && grep -qx 'MimeType=message/rfc822;application/mbox;' "$desktop" && grep -qx 'Icon=io.zunt.Zunt' "$desktop" &&
  grep -qx 'Categories=Game;Utility;' "$desktop" || { echo "desktop entry keys" >&2; exit 1; }
grep -q '^Name\[ru\]=\|^Comment\[ru\]=' "$desktop" || { echo "no Russian comment" >&2; exit 1; }

# "Open with": the installed entry, launched with a saved report as a file
# manager launches it, hands the file to the window that holds the
# workspace. Zunt declares the mail types but makes itself no default.
find "$stage" -name mimeapps.list -o -name defaults.list | grep -q . && { echo "a default program list is installed" >&2; exit 1; }
home="$stage/home"
mkdir -p "$home/Zunt/!!Import" "$stage/run" "$stage/downloads"
chmod 700 "$stage/run"
corpus="$(dirname "$0")/../reports/fixtures/corpus/Andromeda"
cp "$corpus/turn004/Draco.rep" "$home/Zunt/!!Import/"
as_player=(env -u DISPLAY HOME="$home" XDG_RUNTIME_DIR="$stage/run" QT_QPA_PLATFORM=offscreen PATH="$stage/usr/bin:/usr/bin:/bin")
"${as_player[@]}" zunt import --create-games >/dev/null
cp "$corpus/turn005/Draco.rep" "$stage/downloads/draco5.txt"
"${as_player[@]}" zunt >/dev/null 2>&1 &
window=$!
for _ in $(seq 100); do [ -S "$home/Zunt/Zunt.socket" ] && break; sleep 0.1; done
"${as_player[@]}" gio launch "$desktop" "$stage/downloads/draco5.txt" >/dev/null 2>&1 || { echo "gio launch failed" >&2; exit 1; }
for _ in $(seq 100); do [ -f "$home/Zunt/Andromeda/Draco/005-draco5.rep" ] && break; sleep 0.1; done
kill "$window"
source "$(dirname "$0")/../support/closes_within.sh"
closes_within 60 "$window" || { echo "the window did not close on SIGTERM" >&2; exit 1; }
[ -f "$home/Zunt/Andromeda/Draco/005-draco5.rep" ] || { echo "the file opened through the menu entry was not filed" >&2; exit 1; }

appstreamcli validate --no-net --pedantic "$share/metainfo/io.zunt.Zunt.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$share/metainfo/io.zunt.Zunt.metainfo.xml" >&2; exit 1; }

# The manual page renders without a warning.
warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$share/man/man1/zunt.1" 2>&1)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
# The copyright file is in Debian's machine-readable format, its licence
# the GPL 3 or later whose text Debian ships.
copyright="$share/doc/zunt/copyright"
[ "$(head -n1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  { echo "copyright: no Format line first" >&2; exit 1; }
grep -qx 'License: GPL-3+' "$copyright" && grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
  { echo "copyright: not GPL-3+" >&2; exit 1; }
grep -qx '<project_license>GPL-3.0-or-later</project_license>' <(sed 's/^ *//' "$share/metainfo/io.zunt.Zunt.metainfo.xml") ||
  { echo "metainfo: not GPL-3.0-or-later" >&2; exit 1; }
echo "installed and valid"
