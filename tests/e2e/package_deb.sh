#!/usr/bin/env bash
# The Debian package: built by CPack from a finished build, its files listed and checked, unpacked
# into a scratch root where the binary (stripped) says its version and plays a script on the
# package's own assets; the desktop entry, the metainfo and the manual page pass their
# validators. Then installed into and removed from a scratch dpkg database: nothing of the
# package stays, the user's data does. With --lintian the package also passes lintian.
#   package_deb.sh BUILD_DIR WORK_DIR START_SCRIPT [--lintian]
set -euo pipefail
build=$(cd "$1" && pwd)
work=$2
script=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
lint=${4:-}
rm -rf "$work" && mkdir -p "$work/elsewhere"
work=$(cd "$work" && pwd)
fail() { echo "package_deb: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/taman_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one taman_*.deb in $work/out"
deb=${debs[0]}
echo "package_deb: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files.txt"
echo "package_deb: $(grep -cv '/$' "$work/files.txt") files; outside the assets:"
grep -v '/$' "$work/files.txt" | grep -v '^/usr/share/taman/' || true
for f in /usr/bin/taman /usr/share/applications/taman.desktop /usr/share/metainfo/my.taman.Taman.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/taman.svg /usr/share/man/man6/taman.6.gz \
         /usr/share/doc/taman/copyright /usr/share/doc/taman/changelog.gz \
         /usr/share/taman/assets/scenes/scenes.json /usr/share/taman/generated/audio/music/taman_loop.wav; do
  grep -qx "$f" "$work/files.txt" || fail "the package lacks $f"
done
dpkg-deb --field "$deb" Depends | grep -q 'libsdl2-2.0-0' ||
  fail "the dependencies were not taken from the shared libraries"
# PNG goes through the app's own codec; SDL_image is for the tests only.
if dpkg-deb --field "$deb" Depends | grep -q 'libsdl2-image'; then
  fail "the package depends on SDL_image, which the binary should not need"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin/taman
if readelf -S "$bin" | grep -q '\.debug_info'; then fail "the binary is not stripped"; fi
echo "package_deb: /usr/bin/taman is $(stat -c %s "$bin") bytes, stripped"
"$bin" --version | grep -qx "taman [0-9.]*" || fail "--version"
"$bin" --version
(cd "$work/elsewhere" && "$bin" --headless --script "$script" > run.log 2>&1) ||
  { cat "$work/elsewhere/run.log"; fail "the unpacked app failed its script"; }
# The menu's command is what the desktop entry runs.
grep -qx "Exec=taman" "$root/usr/share/applications/taman.desktop" || fail "the menu's command is not taman"

desktop-file-validate "$root/usr/share/applications/taman.desktop" || fail "desktop-file-validate"
echo "package_deb: desktop-file-validate: no complaint"
appstreamcli validate --no-net "$root/usr/share/metainfo/my.taman.Taman.metainfo.xml" ||
  fail "appstreamcli validate"
man_warnings=$(zcat "$root/usr/share/man/man6/taman.6.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
[ -z "$man_warnings" ] || fail "the manual page: $man_warnings"
zcat "$root/usr/share/man/man6/taman.6.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 2>/dev/null | grep -q -- "--fullscreen" ||
  fail "the manual page does not document --fullscreen"
echo "package_deb: the manual page formats without warnings"

# Install and remove with dpkg itself, in a scratch root with a database of its own.
inst=$work/installed
mkdir -p "$inst/var/lib/dpkg/info" "$inst/var/lib/dpkg/updates"
touch "$inst/var/lib/dpkg/status"
dpkg --root="$inst" --force-depends --force-not-root --force-script-chrootless --log=/dev/null \
  -i "$deb" > "$work/dpkg-install.log" 2>&1 || { cat "$work/dpkg-install.log"; fail "dpkg -i"; }
[ -x "$inst/usr/bin/taman" ] || fail "dpkg -i did not install the binary"
XDG_DATA_HOME=$inst/home/data "$inst/usr/bin/taman" --headless --prefs "$inst/home/data/taman/prefs.db" \
  --fullscreen --script "$script" > "$work/installed-run.log" 2>&1 ||
  { cat "$work/installed-run.log"; fail "the installed app failed its script"; }
[ -f "$inst/home/data/taman/prefs.db" ] || fail "the run left no preferences to keep"
dpkg --root="$inst" --force-not-root --force-script-chrootless --log=/dev/null --purge taman \
  > "$work/dpkg-remove.log" 2>&1 || { cat "$work/dpkg-remove.log"; fail "dpkg --purge"; }
# Only dpkg's own database and the user's folder may remain.
left=$(find "$inst" -mindepth 1 -maxdepth 1 ! -name var ! -name home)
[ -z "$left" ] || fail "removing the package left: $left"
[ -f "$inst/home/data/taman/prefs.db" ] || fail "removing the package took the user's data"
echo "package_deb: dpkg -i and --purge in a scratch root: nothing left but the user's data"

if [ "$lint" = --lintian ]; then
  # Errors fail; warnings and notes are shown.
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
  echo "package_deb: lintian: no errors"
fi
echo "package_deb: ok"
