#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the installed program as a user gets it:
# the tree holds exactly the files a Linux program lays out, the installed executable (not the
# build's) finds its window program (whose --help answers) and its store module under
# libexec/quelmar, its example presets and help pages under share/quelmar, exports memory 1, and
# the desktop entry and AppStream metadata pass their validators.
#   check_install.sh BUILD_DIR
set -uo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
prefix=$root/usr

expected=$(cat <<'LIST'
bin/quelmar
libexec/quelmar/quelmar-store.so
libexec/quelmar/quelmar-window
share/applications/org.harwick.Quelmar.desktop
share/doc/quelmar/copyright
share/icons/hicolor/128x128/apps/org.harwick.Quelmar.png
share/icons/hicolor/48x48/apps/org.harwick.Quelmar.png
share/icons/hicolor/scalable/apps/org.harwick.Quelmar.svg
share/man/man1/quelmar.1.gz
share/metainfo/org.harwick.Quelmar.metainfo.xml
share/mime/packages/quelmar.xml
share/quelmar/Beispiele.qlm
share/quelmar/Compatibility Test.qlm
share/quelmar/Examples.qlm
share/quelmar/Performance Test.qlm
LIST
)
help_pages=$(cd "$build/bin/help" && find . -type f | sed 's|^\./|share/quelmar/help/|')
expected=$(printf '%s\n%s\n' "$expected" "$help_pages" | LC_ALL=C sort)
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
  fail "the installed tree differs from the expected one"
  diff <(echo "$expected") <(echo "$installed")
fi
[ -f "$prefix/share/quelmar/help/QLM_de/topic1.html" ] || fail "no help pages under share/quelmar/help/QLM_de"
[ -f "$prefix/share/quelmar/help/QLM_en/topic1.html" ] || fail "no help pages under share/quelmar/help/QLM_en"

# The installed program, on an empty settings folder, without a display or a sound card.
export XDG_CONFIG_HOME=$root/config QT_QPA_PLATFORM=offscreen QUELMAR_AUDIO=null
help=$("$prefix/bin/quelmar" --help) || fail "--help failed"
grep -qxF "Example presets and help pages: $prefix/share/quelmar" <<<"$help" ||
  fail "the installed program does not name its data folder: $(tail -n 1 <<<"$help")"
"$prefix/bin/quelmar" --export "$root/memory1.wav" --preset "$prefix/share/quelmar/Beispiele.qlm" \
  --memory 1 || fail "the installed program could not export memory 1 of its example presets"
# The stored settings are read by the private module, from its installed place.
"$prefix/bin/quelmar" --export "$root/stored.wav" --memory 2 ||
  fail "the installed program could not export from the stored settings"
[ -f "$root/stored.wav" ] || fail "no wave file was written from the stored settings"
if [ -f "$root/memory1.wav" ]; then
  [ "$(head -c 4 "$root/memory1.wav")" = RIFF ] || fail "the export is not a wave file"
  [ "$(stat -c %s "$root/memory1.wav")" -gt 44 ] || fail "the export holds no samples"
else
  fail "no wave file was written"
fi

desktop-file-validate "$prefix/share/applications/org.harwick.Quelmar.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.harwick.Quelmar.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"

if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
[ "$failures" -eq 0 ]
