#!/usr/bin/env bash
# Configures (once, and again when the build type changes) and builds
# everything into build/. TARVANE_BUILD_TYPE chooses the build type:
# RelWithDebInfo (the default, with debug information) or Release (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
TYPE="${TARVANE_BUILD_TYPE:-RelWithDebInfo}"
if [ ! -f build/build.ninja ] || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$TYPE" build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$TYPE"
fi
cmake --build build --parallel "$(nproc)"
