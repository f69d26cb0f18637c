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
# Clang compiles this tree in a quarter less processor time than GCC at the
# same -O2 and warnings (the compiler's back end is most of a build);
# TARVANE_CXX=g++ builds with GCC. A folder configured with another compiler
# is configured afresh, which CMake only does with a new cache.
CXX_NAME="${TARVANE_CXX:-clang++}"
case "$CXX_NAME" in
  clang++*) C_NAME="clang${CXX_NAME#clang++}" ;;
  g++*) C_NAME="gcc${CXX_NAME#g++}" ;;
  *) C_NAME="${TARVANE_CC:?TARVANE_CC names the C compiler that goes with $CXX_NAME}" ;;
esac
CXX_PATH=$(command -v "$CXX_NAME") || { echo "The compiler $CXX_NAME is not installed" >&2; exit 1; }
C_PATH=$(command -v "$C_NAME") || { echo "The compiler $C_NAME is not installed" >&2; exit 1; }
if [ -f build/CMakeCache.txt ] && ! grep -qx "CMAKE_CXX_COMPILER:FILEPATH=$CXX_PATH" build/CMakeCache.txt \
   && ! grep -qx "CMAKE_CXX_COMPILER:STRING=$CXX_PATH" build/CMakeCache.txt; then
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
if [ ! -f build/build.ninja ] || [ ! -f build/CMakeCache.txt ] \
   || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$TYPE" build/CMakeCache.txt \
   || ! grep -qx "TARVANE_WERROR:BOOL=$WERROR" build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" -DTARVANE_WERROR="$WERROR" \
    -DCMAKE_CXX_COMPILER="$CXX_PATH" -DCMAKE_C_COMPILER="$C_PATH"
fi
TARGETS=()
for target in "$@"; do
  TARGETS+=(--target "$target")
done
cmake --build build --parallel "${TARVANE_BUILD_JOBS:-$(nproc)}" "${TARGETS[@]}"
