#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a fresh temporary root and checks it as a player's
# machine would see it: lintian's errors, the files against the expected layout, the
# dependencies, the copyright and changelog, the desktop entry and the AppStream metadata, and
# the installed program started offscreen for a few
# frames from a folder far from the source tree, with the source tree hidden where the system
# allows (a private mount namespace) and never named inside the program.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
APP_ID=io.github.plinkwell.Plinkwell
WORK="$(mktemp -d /tmp/plinkwell-package-check.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "check-package: $*" >&2
    exit 1
}

deb="$("$ROOT/scripts/package")"
[[ -f $deb ]] || fail "scripts/package printed '$deb', which is no file"
echo "check-package: checking $deb"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libgl1 libsqlite3-0 fonts-dejavu-core; do
    [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib: $depends"
done

# Debian's own checks: an error (a missing copyright file or changelog, a game outside
# /usr/games, ...) fails; warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors in the package"

dpkg -x "$deb" "$WORK/root"
expected="$WORK/expected.txt"
{
    echo "usr/games/plinkwell"
    echo "usr/share/applications/$APP_ID.desktop"
    echo "usr/share/doc/plinkwell/changelog.gz"
    echo "usr/share/doc/plinkwell/copyright"
    for size in 16 24 32 48 64 128 256 512; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/plinkwell.png"
    done
    echo "usr/share/man/man6/plinkwell.6.gz"
    echo "usr/share/metainfo/$APP_ID.metainfo.xml"
    echo "usr/share/plinkwell/DejaVuSans-Bold.ttf"
    echo "usr/share/plinkwell/DejaVuSans.ttf"
} | LC_ALL=C sort >"$expected"
(cd "$WORK/root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$WORK/installed.txt"
diff -u "$expected" "$WORK/installed.txt" || fail "the installed files differ from the layout"
# The fonts are fonts-dejavu-core's own files, which the root gets as that package would give
# them (this machine's copies).
fonts=/usr/share/fonts/truetype/dejavu
mkdir -p "$WORK/root$fonts"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
    link="$WORK/root/usr/share/plinkwell/$font"
    [[ -L $link && "$(readlink "$link")" == "../fonts/truetype/dejavu/$font" ]] ||
        fail "$font is not a link to fonts-dejavu-core's copy"
    ln -s "$fonts/$font" "$WORK/root$fonts/$font"
    [[ -f $link ]] || fail "$font links to $(readlink "$link"), which is missing here"
done

doc="$WORK/root/usr/share/doc/plinkwell"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: bitstream-vera' "$doc/copyright" || fail "the copyright file does not give the fonts' licence"
[[ "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)" == "$(dpkg-deb -f "$deb" Version)" ]] ||
    fail "the changelog's last entry is not for version $(dpkg-deb -f "$deb" Version)"

desktop="$WORK/root/usr/share/applications/$APP_ID.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=plinkwell' "$desktop" || fail "the desktop entry does not start plinkwell"
grep -qx 'Icon=plinkwell' "$desktop" || fail "the desktop entry names another icon"
grep -q '^Categories=.*Game;' "$desktop" || fail "the desktop entry is not in the Game category"
appstreamcli validate --no-net "$WORK/root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
    fail "the AppStream metadata does not validate"
zcat "$WORK/root/usr/share/man/man6/plinkwell.6.gz" | grep -q -- '\\-\\-version' ||
    fail "the man page does not list --version"

program="$WORK/root/usr/games/plinkwell"
if grep -q -F "$ROOT" "$program"; then
    fail "the installed program names the source tree $ROOT"
fi
[[ "$("$program" --version)" == "plinkwell "* ]] || fail "--version prints no version"

# A player's home, far from the source tree: no asset override, a fresh data folder.
mkdir -p "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
run_installed() {
    local args=("$@")
    local environment=(env -i PATH=/usr/bin:/bin HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime"
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PLINKWELL_VERBOSE=1)
    if [[ $(id -u) -eq 0 ]] && unshare --mount true 2>/dev/null; then
        # The source tree, its assets and its build folders become an empty folder.
        unshare --mount sh -c 'mount -t tmpfs none "$1" && shift && cd "$1" && shift && exec "$@"' \
            sh "$ROOT" "$WORK/home" "${environment[@]}" "$program" "${args[@]}"
    else
        echo "check-package: no private mount namespace; the program is only checked not to name the source tree"
        (cd "$WORK/home" && "${environment[@]}" "$program" "${args[@]}")
    fi
}

run_installed --frames 10 2>"$WORK/play.err" || { cat "$WORK/play.err" >&2; fail "the installed game did not play 10 frames"; }
grep -q -F "assets from $WORK/root/usr/share/plinkwell" "$WORK/play.err" ||
    { cat "$WORK/play.err" >&2; fail "the installed game did not read the installed assets"; }
[[ -f $WORK/home/.local/share/plinkwell/save.db ]] || fail "the installed game left no save in the player's home"

run_installed --screenshot "$WORK/shot.png" --frames 30 2>"$WORK/shot.err" ||
    { cat "$WORK/shot.err" >&2; fail "the installed game could not render offscreen"; }
[[ -s $WORK/shot.png ]] || fail "the installed game wrote no screenshot"

# Moved away from its assets, it says where it looked instead of opening an empty window (unless
# the game is really installed on this machine, where it would rightly find that copy).
mv "$WORK/root/usr/share/plinkwell" "$WORK/elsewhere"
if [[ -e /usr/share/plinkwell ]]; then
    echo "check-package: the game is installed here; skipping the missing-assets run"
elif run_installed --frames 10 2>"$WORK/missing.err"; then
    fail "the installed game started without its assets"
fi
grep -q -F "$WORK/root/usr/share/plinkwell" "$WORK/missing.err" ||
    { cat "$WORK/missing.err" >&2; fail "the error does not say where the assets were looked for"; }

echo "check-package: the package installs, validates and plays"
