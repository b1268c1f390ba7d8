#!/usr/bin/env bash
# Installs everything a fresh Debian machine needs to build and test Glimmerfall, then builds
# libpng and libjpeg-turbo as static MinGW libraries from Debian's source packages. Idempotent, non-interactive.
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
  googletest libgtest-dev libbenchmark-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev nasm
  libpixman-1-dev libxml2-dev libexpat1-dev
  python3 curl nginx-light openssl dpkg-dev unzip p7zip-full
  fonts-wqy-microhei fonts-symbola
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

# Debian's source packages, fetched through a private apt state so that the machine's own apt
# sources stay untouched. Sets up that state once; then each call fetches one package into DIR.
apt_dir=$deps/apt
apt_ready=""
fetch_source() {
  local package=$1 dir=$2
  if [ -z "$apt_ready" ]; then
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources"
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
    mkdir -p "$apt_dir/cache/archives/partial"
    apt-get "${aptopts[@]}" update -qq
    apt_ready=1
  fi
  mkdir -p "$dir"
  (cd "$dir" && apt-get "${aptopts[@]}" source --download-only -qq "$package")
}
aptopts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
         -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")

# libpng for MinGW.
png_lib=$deps/libpng/install/lib/libpng16.a
if [ ! -f "$png_lib" ]; then
  fetch_source libpng1.6 "$deps/libpng"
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

# libjpeg-turbo for MinGW (with its SIMD code, assembled by nasm): pictures are decoded scaled
# down by the decoder itself, which the system decoder under Wine cannot do.
jpeg_lib=$deps/libjpeg/install/lib/libjpeg.a
if [ ! -f "$jpeg_lib" ]; then
  fetch_source libjpeg-turbo "$deps/libjpeg"
  orig=$(ls "$deps"/libjpeg/libjpeg-turbo_*.orig.tar.* | head -n1)
  rm -rf "$deps/libjpeg/src" && mkdir -p "$deps/libjpeg/src"
  tar -xf "$orig" -C "$deps/libjpeg/src" --strip-components=1
  cmake -S "$deps/libjpeg/src" -B "$deps/libjpeg/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    -DCMAKE_INSTALL_PREFIX="$deps/libjpeg/install" >/dev/null
  cmake --build "$deps/libjpeg/build" --target jpeg-static >/dev/null
  mkdir -p "$deps/libjpeg/install/lib" "$deps/libjpeg/install/include"
  cp "$deps/libjpeg/build/libjpeg.a" "$deps/libjpeg/install/lib/"
  cp "$deps/libjpeg/build/jconfig.h" "$deps/libjpeg/src/jpeglib.h" "$deps/libjpeg/src/jmorecfg.h" \
    "$deps/libjpeg/src/jerror.h" "$deps/libjpeg/install/include/"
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
