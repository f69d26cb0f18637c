#!/usr/bin/env bash
# Builds the program and starts it on the embedded demo company database,
# which is created from schema/ on the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the demo runs: the program, the tools it starts (the company
# maker, the database update and the accounting package's stand-in) and the
# seed files; the tests and benchmarks are the test command's to build.
bash scripts/build.sh tarvane tarvane-makedb tarvane-dbupdate tarvane-acclinksim tv_seed_files tv_level_check
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/tarvane/demo"
DB="$DATA/DEMO.FDB"
mkdir -p "$DATA"
# The demo company is made again whenever the schema has changed since it
# was made (it holds nothing but the demo data).
if [ -f "$DB" ] && [ -n "$(find schema -name '*.sql' -newer "$DB" -print -quit)" ]; then
  echo "The schema has changed: the demo company database is made again"
  rm -f "$DB"
fi
if [ ! -f "$DB" ]; then
  echo "Creating the demo company database at $DB"
  build/tarvane-makedb --demo "$DB"
fi
# The installation settings the demo needs, where this machine has none of
# its own: the mobility password key of "Customer Mobility".
build/tarvane-makedb --demo-settings
# The program folder's override file names the company database outright.
if [ ! -f build/Override.ini ] || ! grep -qF "$DB" build/Override.ini; then
  printf '[DATABASE]\nDatabaseFile=%s\n' "$DB" > build/Override.ini
fi
# The demo company's report layouts, where the program looks for them; a
# layout changed in schema/demo/Reports replaces the older copy.
mkdir -p build/Reports
for layout in schema/demo/Reports/*.fr3; do
  target="build/Reports/$(basename "$layout")"
  [ -f "$target" ] && [ ! "$layout" -nt "$target" ] || cp "$layout" "$target"
done
exec build/tarvane "$@"
