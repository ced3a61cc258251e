#!/usr/bin/env bash
# A Windows program (run by Wine) and a native one contend for the lock of record 1 of one table in
# a shared folder. Each in turn holds the lock: the other must be refused it while it is held, and
# a bounded wait of the other must get it once it is let go. Windows byte-range locks under Wine
# and the native open-file-description locks must therefore see each other.
#   shared_table_lock.sh <native lock helper> <Windows lock helper> <wine> <scratch folder>
set -euo pipefail
native_helper=$1 windows_helper=$2 wine=$3
folder="$4/Dossier été"
rm -rf "$folder"
mkdir -p "$folder"
table="$folder/propr.dbf"
printf 'une petite table' >"$table"
record1="2147483645 1" # record n of a table with a structural index: 0x7FFFFFFE - n

# The helpers take the table's path as the hex digits of its UTF-8 text.
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
native_table=$(hex "$table")
windows_table=$(hex "$("$wine" winepath -w "$table" | tr -d '\r\n')")

native() { "$native_helper" "$1" "$native_table" $record1 "${@:2}"; }
windows() { "$wine" "$windows_helper" "$1" "$windows_table" $record1 "${@:2}"; }

fail() {
    echo "shared_table_lock: $*" >&2
    exit 1
}

# Runs one side's helper and returns its exit code without stopping the script.
status() {
    local code=0
    "$@" || code=$?
    echo "$code"
}

# One side holds the record while the other tries it, then waits for it as the holder lets go.
contend() {
    local holder=$1 other=$2 line
    coproc HOLDER { "$holder" hold; }
    read -r line <&"${HOLDER[0]}" || true
    [[ "$line" == held* ]] || fail "$holder did not get the free record lock"
    [[ $(status "$other" try) == 3 ]] || fail "$other was not kept out while $holder held the record"
    "$other" wait 20000 &
    local waiter=$!
    sleep 1
    exec {HOLDER[1]}>&-
    wait "$HOLDER_PID" || fail "$holder failed while holding the record"
    wait "$waiter" || fail "$other did not get the record once $holder let it go"
    echo "shared_table_lock: $other kept out while $holder held the record, then let in"
}

contend native windows
contend windows native
rm -rf "$folder"
