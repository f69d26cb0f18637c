#!/bin/sh
# Builds a company database with isql from the schema files, the way
# tarvane-makedb does with the program's own script runner:
#   schema/make_with_isql.sh DBPATH [EXTRA.sql ...]
# Creates DBPATH (which must not exist yet), then runs every schema/NN_*.sql in
# file-name order, then each extra file. Stops at the first error (exit 1).
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 DBPATH [EXTRA.sql ...]" >&2
    exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
db=$1
shift
if [ -e "$db" ]; then
    echo "$0: $db already exists" >&2
    exit 1
fi

isql=${ISQL:-isql-fb}
# File-name order, whatever the user's locale.
LC_ALL=C
export LC_ALL
input=$(mktemp "${TMPDIR:-/tmp}/tarvane-schema-XXXXXX.sql")
trap 'rm -f "$input"' EXIT

# A quote inside a path is doubled for the SQL string literal.
sqlquote() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/''/g")"; }

{
    echo "SET NAMES UTF8;"
    echo "SET SQL DIALECT 3;"
    echo "CREATE DATABASE $(sqlquote "$db") USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;"
    for f in "$here"/[0-9][0-9]_*.sql; do
        echo "INPUT $(sqlquote "$f");"
    done
    for f in "$@"; do
        echo "INPUT $(sqlquote "$(cd "$(dirname "$f")" && pwd)/$(basename "$f")");"
    done
} > "$input"

if ! "$isql" -q -b -i "$input"; then
    rm -f "$db"
    echo "$0: building $db failed" >&2
    exit 1
fi
