#!/bin/sh
# Runs a copy of tools/setup.sh with cmake, dpkg-query and nproc stood in
# for, so nothing is installed or built, and prints the build command each
# mode gives (a machine of 8 cores) and what it starts; then whether every
# target that "run" builds is a target of the build tree BUILD.
# usage: setup_modes.sh SETUP BUILD
set -u
# The first mode shows the default, whatever the caller's own JOBS.
unset JOBS
setup=$1
build=$2
real_cmake=$(command -v cmake)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash -n "$setup" || echo "setup.sh does not parse"
export ROOT="$work/tree"
mkdir -p "$ROOT/tools" "$ROOT/build/release/bin" "$work/bin"
cp "$setup" "$ROOT/tools/setup.sh"
stub() {
  printf '#!/bin/sh\n%s\n' "$2" >"$1"
  chmod +x "$1"
}
# Configuring prints nothing (setup.sh sends it to /dev/null); a build prints
# its command line.
stub "$work/bin/cmake" 'echo "cmake $*" | sed "s|$ROOT|ROOT|g"'
stub "$work/bin/dpkg-query" "echo 'install ok installed'"
stub "$work/bin/nproc" 'echo 8'
stub "$ROOT/build/release/bin/quobble" 'echo "quobble $*"'
setup_sh() {
  PATH="$work/bin:$PATH" bash "$ROOT/tools/setup.sh" "$@" 2>&1
  echo "status $?"
}
echo "-- run"
setup_sh run -nofullscreen
echo "-- JOBS=3 run"
JOBS=3 setup_sh run
echo "-- JOBS=2 bench"
JOBS=2 setup_sh bench
echo "-- JOBS=0 run"
JOBS=0 setup_sh run
echo "-- JOBS=many run"
JOBS=many setup_sh run
echo "-- targets"
targets=$(PATH="$work/bin:$PATH" bash "$ROOT/tools/setup.sh" run | sed -n 's/^cmake --build .* --target //p')
for target in $targets; do
  if "$real_cmake" --build "$build" --target help | grep -q "^$target: "; then
    echo "$target: a target of the build"
  else
    echo "$target: no such target"
  fi
done
