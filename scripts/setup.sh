#!/usr/bin/env bash
# Installs everything a fresh Debian machine needs to build and test Glimmerfall, then builds
# libpng as a static MinGW library from Debian's source package. Idempotent, non-interactive.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMERFALL_BUILD:-$root/build}
deps=${GLIMMERFALL_DEPS:-$build/deps}
export DEBIAN_FRONTEND=noninteractive

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 mingw-w64-tools binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  wine wine64 xvfb xdotool x11-utils imagemagick
  weston xwayland x11-xserver-utils
  googletest libgtest-dev libbenchmark-dev libpng-dev zlib1g-dev
  libpixman-1-dev libxml2-dev libexpat1-dev
  python3 curl nginx-light openssl dpkg-dev unzip p7zip-full
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""; [ "$(id -u)" = 0 ] || sudo_cmd=sudo
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# MinGW's C++ runtime must use POSIX threads: cmake/mingw-w64.cmake names the -posix compilers
# (the machine's alternatives are left alone).
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-gcc-posix; do
  command -v "$tool" >/dev/null || { echo "setup: $tool is missing (packages g++-mingw-w64-x86-64-posix, gcc-mingw-w64-x86-64-posix)" >&2; exit 1; }
done

# libpng for MinGW: Debian's source package, fetched through a private apt state so that the
# machine's own apt sources stay untouched.
png_lib=$deps/libpng/install/lib/libpng16.a
if [ ! -f "$png_lib" ]; then
  apt_dir=$deps/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources" "$deps/libpng"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  mirror=$(grep -rhoE 'https?://[^ ]+' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null | grep -m1 -E '/debian/?$' || true)
  [ -n "$mirror" ] || mirror=$(grep -rhoE '^URIs: *[^ ]+' /etc/apt/sources.list.d/ 2>/dev/null | head -n1 | sed 's/^URIs: *//')
  cat > "$apt_dir/sources/src.sources" <<SRC
Types: deb-src
URIs: $mirror
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  aptopts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
           -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
  mkdir -p "$apt_dir/cache/archives/partial"
  apt-get "${aptopts[@]}" update -qq
  (cd "$deps/libpng" && apt-get "${aptopts[@]}" source --download-only -qq libpng1.6)
  orig=$(ls "$deps"/libpng/libpng1.6_*.orig.tar.* | head -n1)
  rm -rf "$deps/libpng/src" && mkdir -p "$deps/libpng/src"
  tar -xf "$orig" -C "$deps/libpng/src" --strip-components=1
  cmake -S "$deps/libpng/src" -B "$deps/libpng/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    -DCMAKE_INSTALL_PREFIX="$deps/libpng/install" -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON \
    -DSKIP_INSTALL_FILES=ON >/dev/null
  cmake --build "$deps/libpng/build" >/dev/null
  cmake --install "$deps/libpng/build" >/dev/null
fi

# googletest for MinGW, built from Debian's googletest sources.
gtest_lib=$deps/gtest-mingw/lib/libgtest.a
if [ ! -f "$gtest_lib" ]; then
  cmake -S /usr/src/googletest -B "$deps/gtest-mingw-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF -DCMAKE_INSTALL_PREFIX="$deps/gtest-mingw" >/dev/null
  cmake --build "$deps/gtest-mingw-build" >/dev/null
  cmake --install "$deps/gtest-mingw-build" >/dev/null
fi
echo "setup: ready ($build)"
