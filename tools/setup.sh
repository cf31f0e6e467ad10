#!/usr/bin/env bash
# Installs what the build needs and is missing, builds, then starts the game
# ("run", the default: only the game, quobble-tool and data.pak are built) or
# builds with the sanitizers and runs every test ("test"); "bench" builds the
# benchmarks and "fuzz" the fuzz targets with libFuzzer.
# JOBS=N builds N at a time (every core by default).
# Safe to run again: installed packages and finished builds are left as they are.
set -euo pipefail

mode=${1:-run}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS must be a whole number from 1, not \"$jobs\"" >&2
  exit 64
fi

packages=(
  g++ cmake ninja-build pkg-config
  libutfcpp-dev libxml2-dev libzip-dev zip
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libegl1 libegl-mesa0 libgl1-mesa-dri libgl-dev libegl-dev
  libbox2d-dev
  libfreetype-dev fonts-dejavu-core fonts-droid-fallback
  libpng-dev libjpeg62-turbo-dev
  imagemagick netpbm libjpeg-turbo-progs libgif-dev
  clang-16 libclang-rt-16-dev
  locales
  lame mpg123 libmpg123-dev sox
  python3 python3-pil
  libxmp-dev xmp openmpt123
  xvfb openbox
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tests check that numbers read and print the same under a locale whose
# decimal mark is a comma.
ensure_comma_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return
  as_root localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
}

# configure_and_build DIR "TARGETS" [cmake options...]: TARGETS are blank
# separated; none builds everything.
configure_and_build() {
  local dir=$1 targets
  read -r -a targets <<<"$2"
  shift 2
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs" ${targets[@]+--target "${targets[@]}"}
}

# run and bench share the game's build with the same options, so switching
# between them configures nothing anew.
release_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORV_BUILD_TESTS=OFF)

install_missing
case "$mode" in
  run)
    # The game, the tool beside it and the content archive (target "content").
    configure_and_build "$root/build/release" "quobble quobble-tool content" "${release_options[@]}"
    exec "$root/build/release/bin/quobble" "$@"
    ;;
  bench)
    configure_and_build "$root/build/release" "" "${release_options[@]}"
    ;;
  test)
    ensure_comma_locale
    configure_and_build "$root/build/test" "" -DCMAKE_BUILD_TYPE=Debug -DNORV_SANITIZE=ON -DNORV_WERROR=ON \
      -DNORV_BUILD_BENCH=OFF
    # A test that hangs fails instead of holding up the run.
    ctest --test-dir "$root/build/test" --output-on-failure --parallel "$jobs" --timeout 300
    # The tests of the threaded libraries again, under ThreadSanitizer.
    configure_and_build "$root/build/tsan" norv_tsan_tests \
      -DCMAKE_BUILD_TYPE=Debug -DNORV_TSAN=ON -DNORV_WERROR=ON -DNORV_BUILD_BENCH=OFF
    ctest --test-dir "$root/build/tsan" --label-regex '^tsan$' --output-on-failure --parallel "$jobs" --timeout 300
    ;;
  fuzz)
    # The fuzz targets with libFuzzer, for fuzzing for real (tools/README.md);
    # the test build above already replays their corpora.
    configure_and_build "$root/build/fuzz" norv_fuzz_all \
      -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=Debug -DNORV_FUZZ=ON \
      -DNORV_BUILD_TESTS=OFF -DNORV_BUILD_BENCH=OFF
    ;;
  *)
    echo "usage: [JOBS=N] $0 [run|test|bench|fuzz]" >&2
    exit 64
    ;;
esac
