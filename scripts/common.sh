# Shared set-up for scripts/play and scripts/test: Debian packages, configure, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PRESET="${PLINKWELL_PRESET:-release}"
BUILD_DIR="$ROOT/build/$PRESET"

PACKAGES=(
    cmake ninja-build g++ clang-14 pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev
    libgl-dev libegl-dev libgl1-mesa-dri libglm-dev libstb-dev
    fonts-dejavu-core libsqlite3-dev libimgui-dev
    locales-all
)

install_packages() {
    local missing=()
    for pkg in "${PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

configure_and_build() {
    # The presets make warnings errors; a folder configured before they did is configured again.
    if [[ ! -f "$BUILD_DIR/build.ninja" ]] ||
        ! grep -q '^PLINKWELL_WERROR:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
        cmake --preset "$PRESET" -S "$ROOT" >/dev/null
    fi
    cmake --build "$BUILD_DIR" "$@"
}

# The web build (emscripten, run under node): the SQLite source comes as an npm package and the
# fonts are cut down with fonttools at build time. Where node already brings its own npm, the
# Debian package is not asked for.
WEB_BUILD_DIR="$ROOT/build/web"

install_web_packages() {
    local extra=(emscripten fonttools)
    command -v node >/dev/null || extra+=(nodejs)
    command -v npm >/dev/null || extra+=(npm)
    install_packages "${extra[@]}"
}

# Installs what the web build needs and builds it (arguments go to cmake --build).
build_web() {
    install_web_packages
    # emscripten's own tools find their node modules there.
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    # Configured every time (a few seconds), so a change to the preset reaches an old folder too.
    cmake --preset web -S "$ROOT" >/dev/null
    cmake --build "$WEB_BUILD_DIR" "$@"
}

# Builds the web version and runs its unit tests under node.
test_web() {
    build_web
    (cd "$WEB_BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" "$@")
}

# Plays the web version in Debian's headless Chromium as a phone (tests/web), driven by
# puppeteer-core at the version its lock file pins (arguments go to node's test runner).
test_web_page() {
    build_web --target plinkwell_page
    if [[ -z ${PLINKWELL_CHROMIUM:-} ]]; then
        install_packages chromium
    fi
    local tests="$ROOT/tests/web"
    # The browser is Debian's: nothing is downloaded besides the pinned packages.
    if [[ ! -f "$tests/node_modules/.package-lock.json" ||
        "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]]; then
        (cd "$tests" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    fi
    PLINKWELL_WEB_DIR="$WEB_BUILD_DIR/page" PLINKWELL_WEB_SHOTS="$WEB_BUILD_DIR/browser-test" \
        node --test "$@" "$tests/phone.test.mjs"
}
