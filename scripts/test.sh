#!/usr/bin/env bash
# Builds everything and runs the whole test suite: every test case in a
# process of its own and every test executable whole, all in one ctest run
# (label "whole" for the second kind: ctest -L whole / -LE whole).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
