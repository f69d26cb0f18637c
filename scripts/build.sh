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
if [ ! -f build/build.ninja ] || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$TYPE" build/CMakeCache.txt \
   || ! grep -qx "TARVANE_WERROR:BOOL=$WERROR" build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" -DTARVANE_WERROR="$WERROR"
fi
TARGETS=()
for target in "$@"; do
  TARGETS+=(--target "$target")
done
cmake --build build --parallel "${TARVANE_BUILD_JOBS:-$(nproc)}" "${TARGETS[@]}"
