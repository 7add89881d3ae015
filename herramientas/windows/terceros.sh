#!/bin/sh
# Builds the third-party libraries of the Windows programs with mingw-w64,
# once, into DESTINO (include/ and lib/): the Brotli decoder and libsodium
# from Debian's source packages, GoogleTest from Debian's googletest
# sources; nlohmann-json and asio are Debian's headers as they are.
# Safe to run again: a finished build is kept (DESTINO/listo).
# Usage: terceros.sh DESTINO
set -eu
destino=$(realpath -m "$1")
[ -f "$destino/listo" ] && exit 0

CC=x86_64-w64-mingw32-gcc-posix
CXX=x86_64-w64-mingw32-g++-posix
AR=x86_64-w64-mingw32-ar
trabajo="$destino/trabajo"
rm -rf "$trabajo" "$destino/include" "$destino/lib"
mkdir -p "$trabajo/apt/lists/partial" "$trabajo/apt/cache" "$destino/include" "$destino/lib"

# Debian's source packages through a source list of our own, so the
# machine's apt configuration stays as it is.
cat > "$trabajo/fuentes.list" <<FIN
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
FIN
apt_privado() {
  apt-get -q -o Dir::Etc::SourceList="$trabajo/fuentes.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$trabajo/apt/lists" -o Dir::Cache="$trabajo/apt/cache" "$@"
}
apt_privado update >/dev/null
(cd "$trabajo" && apt_privado source libsodium brotli >/dev/null 2>&1)

# Compiles every C or C++ file listed on stdin in parallel into `carpeta`
# (FLAGS set by the caller), then archives them as `biblioteca`.
compilar() {
  compilador=$1 carpeta=$2 biblioteca=$3
  mkdir -p "$carpeta"
  export compilador carpeta FLAGS
  xargs -P "$(nproc)" -I{} sh -c \
    'o="$carpeta/$(printf %s "{}" | sed "s|^\\./||" | tr / _).o"; $compilador $FLAGS -c "{}" -o "$o"'
  rm -f "$biblioteca"
  $AR rcs "$biblioteca" "$carpeta"/*.o
}

# Brotli: only the decoder (the assets are compressed at build time).
brotli=$(echo "$trabajo"/brotli-*/)
FLAGS="-O2 -I$brotli/c/include"
(cd "$brotli" && ls c/common/*.c c/dec/*.c) | (cd "$brotli" && compilar $CC "$trabajo/obj-brotli" "$destino/lib/libbrotlidec.a")
cp -r "$brotli/c/include/brotli" "$destino/include/"

# libsodium: every source compiled with the static-library definitions, as
# its own Visual Studio project builds it, without the configure step
# (which costs minutes here); portable code paths only.
sodio=$(echo "$trabajo"/libsodium-*/)
cp "$sodio/builds/msvc/version.h" "$sodio/src/libsodium/include/sodium/version.h"
FLAGS="-O2 -w -DSODIUM_STATIC -DSODIUM_EXPORT= -I$sodio/src/libsodium/include -I$sodio/src/libsodium/include/sodium"
(cd "$sodio/src/libsodium" && find . -name '*.c') |
  (cd "$sodio/src/libsodium" && compilar $CC "$trabajo/obj-sodio" "$destino/lib/libsodium.a")
cp -r "$sodio/src/libsodium/include/sodium.h" "$sodio/src/libsodium/include/sodium" "$destino/include/"

# GoogleTest from the sources Debian ships for this purpose.
gtest=/usr/src/googletest/googletest
FLAGS="-O1 -std=c++17 -I$gtest/include -I$gtest"
printf '%s\n' "$gtest/src/gtest-all.cc" | compilar $CXX "$trabajo/obj-gtest" "$destino/lib/libgtest.a"
printf '%s\n' "$gtest/src/gtest_main.cc" | compilar $CXX "$trabajo/obj-gtest-main" "$destino/lib/libgtest_main.a"
cp -r "$gtest/include/gtest" "$destino/include/"

# Header-only libraries: Debian's own, reached without the rest of
# /usr/include (which holds Linux's C library).
ln -sfn /usr/include/nlohmann "$destino/include/nlohmann"
ln -sfn /usr/include/asio "$destino/include/asio"
ln -sfn /usr/include/asio.hpp "$destino/include/asio.hpp"

rm -rf "$trabajo"
touch "$destino/listo"
