#!/usr/bin/env bash
# The game for the browser (WebAssembly), built into build/web/:
#   tools/web.sh          installs what is missing (apt-get), builds
#   tools/web.sh serve    builds, then serves build/web/ on 127.0.0.1 and prints the address
#   tools/web.sh test     builds, then plays the page by touch in headless Chromium posed as a phone
#   tools/web.sh bench    builds this and the desktop build, then prints the browser's figures
#   tools/web.sh libs     only the cross-built libraries (for timing them)
# The libraries (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType) are cross-built from Debian's
# source packages once, into a cache outside the checkout named after their package versions:
# ${XDG_CACHE_HOME:-~/.cache}/vespertop-web/<key>. Set VESPERTOP_WEB_JOBS to limit the build's
# parallel jobs (default: the processor count).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-build}
jobs=${VESPERTOP_WEB_JOBS:-$(nproc)}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "tools/web.sh: please run as root (it installs packages with apt-get)" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

# What the browser build needs on the host: emscripten, the tools that make its content (the
# synthesiser is built with the host's compiler, the font cut with fonttools, the music
# compressed with vorbis-tools, the icons drawn with librsvg), and dpkg-dev for apt-get source.
packages=(emscripten g++ cmake ninja-build python3 nlohmann-json3-dev libglm-dev
  fonts-noto-cjk fonttools vorbis-tools librsvg2-bin dpkg-dev gzip)
# The browser test and the figures drive Chromium from Node.
case "$mode" in test | bench) packages+=(chromium nodejs) ;; esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  updated=1
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Debian's source packages: deb-src entries beside the binary ones, if there are none yet.
if ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding deb-src entries (/etc/apt/sources.list.d/vespertop-src.sources)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types:.*\bdeb\b/,/^$/p' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types:.*/Types: deb-src/' | $sudo tee /etc/apt/sources.list.d/vespertop-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/vespertop-src.list >/dev/null
  fi
  updated=0
fi
source_version() { # the version apt-get source fetches for a source package
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}
if [ -z "$(source_version libsdl2)" ] && [ $updated = 0 ]; then $sudo apt-get update -q; fi

export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript tools (acorn) live there on Debian

# The cross-built libraries, keyed by everything that makes them.
key_text=""
for p in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype; do
  v=$(source_version "$p")
  [ -n "$v" ] || { echo "tools/web.sh: apt cannot find the source package $p" >&2; exit 1; }
  key_text+="$p=$v "
done
key_text+="emscripten=$(dpkg-query -W -f='${Version}' emscripten) "
key_text+="nlohmann=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev) glm=$(dpkg-query -W -f='${Version}' libglm-dev) "
key_text+="script=$(cat web/build-libs.sh web/sdl2-checks.cmake | sha256sum | cut -c1-16)"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vespertop-web/$key
prefix=$cache/prefix
if [ ! -f "$prefix/.complete" ]; then
  echo "Cross-building the libraries into $prefix ($key_text)"
  start=$SECONDS
  bash web/build-libs.sh "$prefix" "$jobs"
  printf '%s\n' "$key_text" >"$prefix/.complete"
  echo "The libraries took $((SECONDS - start)) s"
fi
[ "$mode" = libs ] && exit 0

# On the host: the sound effects and the music from the synthesiser.
host=build/web-host
cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESPERTOP_SDL=OFF -DVESPERTOP_TESTS=OFF \
  -DVESPERTOP_BENCH=OFF >/dev/null
ninja -C "$host" -j "$jobs" vespertop_sounds
# The sounds as the browser gets them: the effects as they are, the music as OGG Vorbis beside a
# WAV header that still tells the game how long it lasts.
sounds=$host/web-sounds
mkdir -p "$sounds"
for wav in "$host"/generated/Resources/Sound/*.wav; do
  name=$(basename "$wav" .wav)
  if [ "$name" = Music ]; then
    if [ ! -f "$sounds/Music.ogg" ] || [ "$wav" -nt "$sounds/Music.ogg" ] || [ tools/web.sh -nt "$sounds/Music.ogg" ]; then
      oggenc -Q -q 4 -o "$sounds/Music.ogg" "$wav"
      python3 web/wav-header.py "$wav" "$sounds/Music.wav"
    fi
  else
    cmp -s "$wav" "$sounds/$name.wav" || cp "$wav" "$sounds/$name.wav"
  fi
done

# The game, cross-compiled (the font cut by the build itself, on the host).
cross=build/web-cmake
emcmake cmake -S . -B "$cross" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVESPERTOP_WEB_PREFIX="$prefix" -DVESPERTOP_WEB_SOUNDS="$root/$sounds" >/dev/null
ninja -C "$cross" -j "$jobs" vespertop_web

# The page: our own HTML and script, the manifest, icons drawn from the game's icon, and a
# service worker whose cache is named after this build.
out=build/web
mkdir -p "$out"
for f in vespertop.js vespertop.wasm vespertop.data; do cp "$cross/Platform/Web/$f" "$out/$f"; done
cp web/index.html web/page.js web/manifest.webmanifest "$out/"
for size in 192 512; do
  [ "$out/icon-$size.png" -nt app/vespertop.svg ] || rsvg-convert -w $size -h $size app/vespertop.svg -o "$out/icon-$size.png"
done
files=(index.html page.js vespertop.js vespertop.wasm vespertop.data manifest.webmanifest icon-192.png icon-512.png)
build_hash=$(cd "$out" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"./", '; for f in "${files[@]}"; do printf '"%s", ' "$f"; done)
sed -e "s/@BUILD@/$build_hash/" -e "s|@FILES@|[${list%, }]|" web/sw.js >"$out/sw.js"
echo "Built the browser version into $out/ (build $build_hash)"

case "$mode" in
  serve) exec python3 web/serve.py "$out" --port "${VESPERTOP_WEB_PORT:-8017}" ;;
  test)
    # The save file's numbers: the browser's way of writing floats against the desktop's.
    digest=build/web-host/float-digest
    g++ -O2 -std=c++20 -I. web/test/float-digest.cpp Engine/FloatDecimal.cpp -o "$digest"
    em++ -O2 -std=c++20 -I. web/test/float-digest.cpp Engine/FloatDecimal.cpp -sENVIRONMENT=node \
      -sSINGLE_FILE=1 -o "$digest.js"
    host_digest=$("$digest")
    web_digest=$(node "$digest.js")
    echo "floats written as on the desktop: $host_digest; in the browser: $web_digest"
    [ "$host_digest" = "$web_digest" ] || { echo "FAILED: the browser writes floats differently" >&2; exit 1; }
    exec node web/test/browser-test.js "$out"
    ;;
  bench)
    bash tools/install-deps.sh
    bash tools/build.sh release vespertop >/dev/null
    exec node web/bench/figures.js "$out" build/release/app/vespertop
    ;;
esac
