#!/usr/bin/env bash
# Builds the program and starts it on the embedded demo company database,
# which is created from schema/ on the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/tarvane/demo"
DB="$DATA/DEMO.FDB"
mkdir -p "$DATA"
if [ ! -f "$DB" ]; then
  echo "Creating the demo company database at $DB"
  build/tarvane-makedb --demo "$DB"
fi
# The program folder's override file names the company database outright.
if [ ! -f build/Override.ini ] || ! grep -qF "$DB" build/Override.ini; then
  printf '[DATABASE]\nDatabaseFile=%s\n' "$DB" > build/Override.ini
fi
exec build/tarvane "$@"
