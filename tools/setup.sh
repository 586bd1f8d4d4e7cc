#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds
# into build/. Safe to run again: the second time it only rebuilds what
# changed.
#   tools/setup.sh          the program alone, with what building and running it need
#   tools/setup.sh --tests  besides, the tests, the benchmarks and the tools they run
set -euo pipefail
cd "$(dirname "$0")/.."

tests=false
[ "${1:-}" = --tests ] && tests=true

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins libjpeg-dev libpng-dev zlib1g-dev libexif-dev libxcb1-dev libfontconfig-dev
    fonts-liberation2 qt6-translations-l10n qt6-wayland
)
if $tests; then
    packages+=(
        libx11-dev xvfb xdotool x11-utils xclip openbox dbus-daemon dbus-bin at-spi2-core gir1.2-atspi-2.0 python3-gi libjpeg-turbo-progs
        desktop-file-utils appstream shared-mime-info dpkg-dev file time
        clang clang-format libclang-rt-14-dev util-linux lintian devscripts bash-completion ccache
        qt6-gtk-platformtheme weston wl-clipboard valgrind
    )
fi
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if $tests; then
    if ! grep -qs '^BUILD_TESTING:BOOL=ON$' build/CMakeCache.txt || [ ! -f build/build.ninja ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
    fi
    cmake --build build
else
    if [ ! -f build/build.ninja ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
    fi
    cmake --build build --target vantrel
fi
