#!/usr/bin/env bash
# Configures (once, and again when the build type changes) and builds
# everything into build/. TARVANE_BUILD_TYPE chooses the build type:
# RelWithDebInfo (the default, with debug information) or Release (CI).
# TARVANE_WERROR=ON (CI) makes every compiler warning an error.
# Targets named as arguments are built instead of everything (the demo start
# builds only the program and what it starts beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
TYPE="${TARVANE_BUILD_TYPE:-RelWithDebInfo}"
WERROR="${TARVANE_WERROR:-OFF}"
# Clang compiles this tree in some 30 % less processor time than GCC at the
# same -O2 and warnings (the compiler's back end is most of a build);
# TARVANE_CXX=g++ builds with GCC. A folder configured with another compiler
# is configured afresh, which CMake only does with a new cache.
CXX="${TARVANE_CXX:-clang++}"
case "$CXX" in
  clang++*) CC="clang${CXX#clang++}" ;;
  g++*) CC="gcc${CXX#g++}" ;;
  *) CC="${TARVANE_CC:?TARVANE_CC names the C compiler that goes with $CXX}" ;;
esac
CXX_PATH=$(command -v "$CXX") || { echo "The compiler $CXX is not installed" >&2; exit 1; }
if [ -f build/CMakeCache.txt ] && ! grep -qx "CMAKE_CXX_COMPILER:FILEPATH=$CXX_PATH" build/CMakeCache.txt \
   && ! grep -qx "CMAKE_CXX_COMPILER:STRING=$CXX_PATH" build/CMakeCache.txt; then
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
if [ ! -f build/build.ninja ] || [ ! -f build/CMakeCache.txt ] \
   || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$TYPE" build/CMakeCache.txt \
   || ! grep -qx "TARVANE_WERROR:BOOL=$WERROR" build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" -DTARVANE_WERROR="$WERROR" \
    -DCMAKE_CXX_COMPILER="$CXX_PATH" -DCMAKE_C_COMPILER="$(command -v "$CC")"
fi
TARGETS=()
for target in "$@"; do
  TARGETS+=(--target "$target")
done
cmake --build build --parallel "${TARVANE_BUILD_JOBS:-$(nproc)}" "${TARGETS[@]}"
