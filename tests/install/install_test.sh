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
         usr/share/icons/hicolor/256x256/apps/io.zunt.Zunt.png \
         usr/share/man/man1/zunt.1 \
         usr/share/doc/zunt/copyright; do
  [ -f "$stage/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
[ -x "$stage/usr/bin/zunt" ] || { echo "zunt is not executable" >&2; exit 1; }

# The PNGs are of the sizes of their folders.
for size in 48 256; do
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
