#!/usr/bin/env bash
# Cross-builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer,
# FreeType) as static WebAssembly libraries from Debian's own source packages, and gives the
# cross build its own copy of the header-only libraries (nlohmann-json, GLM).
#   web/build-libs.sh PREFIX JOBS
# PREFIX is a cache folder outside the checkout; tools/web.sh names it after the package
# versions, so a finished prefix is reused until one of them changes. Nothing is downloaded but
# Debian's source packages (apt-get source), and no emscripten port is used.
set -euo pipefail
prefix=$1
jobs=${2:-2}
work="$prefix.work"
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" "$prefix"
mkdir -p "$work"
export NODE_PATH=/usr/share/nodejs

cd "$work"
apt-get source -q libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype >apt-source.log 2>&1 ||
  { cat apt-source.log >&2; exit 1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DCMAKE_C_FLAGS="-O2")

build() { # name source-dir cmake-flags...
  local name=$1 src=$2
  shift 2
  local start=$SECONDS
  echo "web libraries: $name"
  emcmake cmake -S "$src" -B "build-$name" "${common[@]}" "$@" >"$name-configure.log" 2>&1 ||
    { tail -40 "$name-configure.log" >&2; exit 1; }
  cmake --build "build-$name" -j "$jobs" >"$name-build.log" 2>&1 || { tail -40 "$name-build.log" >&2; exit 1; }
  cmake --install "build-$name" >"$name-install.log" 2>&1 || { tail -40 "$name-install.log" >&2; exit 1; }
  echo "web libraries: $name done in $((SECONDS - start)) s"
}

# SDL2 without threads (the page's main loop runs on the browser's own thread). Its configure
# step is the slow one; for the versions it was recorded with, web/sdl2-checks.cmake answers it.
sdl_checks=()
if [ -d libsdl2-2.26.5+dfsg ] && emcc --version | head -1 | grep -q ' 3\.1\.6 '; then
  sdl_checks=(-C "$here/sdl2-checks.cmake")
fi
build sdl2 libsdl2-[0-9]*/ "${sdl_checks[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
build freetype freetype-[0-9]*/ -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build ttf libsdl2-ttf-[0-9]*/ -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Pictures are SVG; PNG through stb_image in case a picture ever comes as one.
image_off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do image_off+=(-DSDL2IMAGE_$f=OFF); done
build image libsdl2-image-[0-9]*/ -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  "${image_off[@]}"
# Effects as WAV, the music as OGG Vorbis through the stb_vorbis decoder the source carries.
build mixer libsdl2-mixer-[0-9]*/ -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF

# The installed SDL2_image config asks for libpng although the stb backend needs none.
sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(FALSE AND SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/' \
  "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
grep -q '^if(FALSE AND SDL2IMAGE_PNG' "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake" ||
  { echo "web/build-libs.sh: SDL2_image's config file is not as expected" >&2; exit 1; }

# Header-only libraries: a copy of their headers for the cross build alone.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/include/glm "$prefix/include/"

cd /
rm -rf "$work"
