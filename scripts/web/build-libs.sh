#!/usr/bin/env bash
# Builds the libraries of the browser build to WebAssembly from Debian's sources (fetched by
# fetch-sources.sh) and installs them into "$1/prefix". Each library is built once: a stamp file
# holding the compiler version and the recipe number below marks it done (raise the number when a
# recipe changes, and every library is built again).
set -euo pipefail
cache="$1"
jobs="${2:-3}"
src="$cache/src"
prefix="$cache/prefix"
work="$cache/work"
# Debian installs the JavaScript modules emscripten needs (acorn) under /usr/share/nodejs, which a
# node from elsewhere does not search by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
mkdir -p "$prefix/include" "$prefix/lib" "$work"

recipe=1
stamp_id="$(emcc --version 2>/dev/null | sed -n 1p) recipe $recipe"  # sed reads it all: no broken pipe
done_already() { [ -f "$prefix/.built-$1" ] && [ "$(cat "$prefix/.built-$1")" = "$stamp_id" ]; }
mark_done() { echo "$stamp_id" >"$prefix/.built-$1"; }

# Same flags as the game: threads shared with the page's workers, exceptions on.
export CFLAGS="-O2 -pthread"
export CXXFLAGS="-O2 -pthread -fexceptions"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
              -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
              -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
              "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch")
# (configure checks run their programs in node, whose own fetch would stop them reading their .wasm)

build_cmake() {  # name, source dir, extra cmake arguments...
  local name="$1" dir="$2"; shift 2
  done_already "$name" && return 0
  echo "build-web: building $name for wasm"
  rm -rf "$work/$name"
  emcmake cmake -S "$dir" -B "$work/$name" "${cmake_common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log"; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log"; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log"; exit 1; }
  mark_done "$name"
}

# SQLite: the amalgamation is generated natively from the source tree, then compiled with emcc.
if ! done_already sqlite3; then
  echo "build-web: building sqlite3 for wasm"
  rm -rf "$work/sqlite3" && mkdir -p "$work/sqlite3"
  (cd "$work/sqlite3" && "$src/sqlite3/configure" --disable-tcl --disable-readline >configure.log 2>&1 &&
     make -j "$jobs" sqlite3.c >make.log 2>&1) || { tail -30 "$work/sqlite3/"*.log; exit 1; }
  emcc $CFLAGS -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_WAL_SYNCHRONOUS=1 \
    -c "$work/sqlite3/sqlite3.c" -o "$work/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
  cp "$work/sqlite3/sqlite3.h" "$src/sqlite3/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$work/sqlite3/sqlite3.h" "$prefix/include/"
  mark_done sqlite3
fi

build_cmake libogg "$src/libogg" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build_cmake pugixml "$src/pugixml" -DPUGIXML_BUILD_TESTS=OFF

# FriBidi: its source carries the generated Unicode tables; its configure (run natively: its
# config.sub predates wasm) writes the two configuration headers, then the library's sources are
# compiled with emcc.
if ! done_already fribidi; then
  echo "build-web: building fribidi for wasm"
  rm -rf "$work/fribidi" && cp -r "$src/fribidi" "$work/fribidi"
  (cd "$work/fribidi" && ./configure --disable-shared --enable-static --disable-docs >configure.log 2>&1 &&
     make -C lib fribidi-unicode-version.h >make.log 2>&1 || true) 
  [ -f "$work/fribidi/config.h" ] && [ -f "$work/fribidi/lib/fribidi-config.h" ] ||
    { tail -n 30 "$work/fribidi/configure.log"; exit 1; }
  mkdir -p "$work/fribidi/wasm" "$prefix/include/fribidi"
  for c in "$work/fribidi/lib/"*.c; do
    emcc $CFLAGS -DHAVE_CONFIG_H -I"$work/fribidi" -I"$work/fribidi/lib" -c "$c" \
      -o "$work/fribidi/wasm/$(basename "$c" .c).o" || exit 1
  done
  emar rcs "$prefix/lib/libfribidi.a" "$work/fribidi/wasm/"*.o
  cp "$work/fribidi/lib/"fribidi*.h "$prefix/include/fribidi/"
  mark_done fribidi
fi
build_cmake libvorbis "$src/libvorbis" -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF
build_cmake freetype "$src/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_cmake bullet "$src/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON
build_cmake libsdl2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON \
  -DSDL_THREADS=ON

# stb: Debian ships the headers and a compiled library of them; here the image reader and writer
# are compiled from those same headers.
if ! done_already stb; then
  echo "build-web: building stb for wasm"
  mkdir -p "$work/stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$work/stb/stb.c"
  emcc $CFLAGS -I/usr/include/stb -c "$work/stb/stb.c" -o "$work/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$work/stb/stb.o"
  mark_done stb
fi

# Header-only libraries come from the machine's Debian packages, copied so that the wasm build never
# puts the host's /usr/include on its search path.
for d in nlohmann glm stb recastnavigation; do
  if [ -d "/usr/include/$d" ] && [ ! -d "$prefix/include/$d" ]; then cp -r "/usr/include/$d" "$prefix/include/"; fi
done
