#!/usr/bin/env bash
# The real program as a new user meets it, driven with the mouse and the keyboard through xdotool
# on a virtual screen with a window manager:
#   host      ./run lays out the demonstration host and starts the module; browse the owners,
#             Préparer, the payments behind a line, Retour, Imprimer, the spreadsheet export,
#             quit, and start again where the user left off
#   3.5       a build for release-3.5 hosts beside one: its owners appear, Préparer converts and
#             computes the first, and every table of the converted copy opens outside
#   alone     the module without a host: it asks where the host is, and goes on when refused
#
#   tests/e2e/e2e.sh [BUILD_PRESET]   (default: dev, the build that ./check has just made)
#
# The desktop's opener is a stand-in that records what it was asked to open, so that the XFDF form
# and the spreadsheet can be checked by outside readers. Screenshots of every step are left in
# build-e2e/ for a person to look at; any failure names its step and exits 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=${1:-dev}
case "$preset" in
    release) build=build-release ;;
    *) build=build ;;
esac

if [[ -z ${DRF_E2E_DISPLAY:-} ]]; then
    exec env DRF_E2E_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

out=$PWD/build-e2e
rm -rf "$out"
mkdir -p "$out/shots" "$out/bin"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# The desktop's opener: records each document it is given.
cat >"$out/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$out/opened.log"
EOF
chmod +x "$out/bin/xdg-open"
export PATH=$out/bin:$PATH XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
touch "$out/opened.log"

openbox >/dev/null 2>&1 &
sleep 1

step() { echo "e2e: $*"; }
fail() {
    echo "e2e: FAILED: $*" >&2
    shot "failure" || true
    exit 1
}
shot() { import -window root "$out/shots/$1.png"; }

# Waits up to $2 seconds (30 by default) for a visible window whose title matches $1 and prints
# its id.
window_named() {
    local id
    for _ in $(seq $((${2:-30} * 2))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.5
    done
    return 1
}

# Waits up to 20 s for the opener to have received a file ending in $1 after line $2 of its log.
opened_after() {
    for _ in $(seq 40); do
        local file
        file=$(tail -n +"$(($2 + 1))" "$out/opened.log" | grep -i -- "$1\$" | tail -n 1 || true)
        [[ -n $file ]] && { echo "$file"; return 0; }
        sleep 0.5
    done
    return 1
}

# The windows of the module on the screen: the main window, and one more for each message box.
boxes() { xdotool search --onlyvisible --name "Module DRF" 2>/dev/null | wc -l; }

# Clicks at a point of the window's client area; the window is kept at the top left of the screen.
click() { xdotool mousemove "$2" "$3" click "${4:-1}"; sleep 0.7; }
keys() {
    local window=$1
    shift
    xdotool windowactivate --sync "$window" key --clearmodifiers "$@" 2>/dev/null || xdotool key "$@"
    sleep 0.7
}

# Waits for process $1 to end within 20 s; its status must be 0.
ended() {
    for _ in $(seq 40); do
        kill -0 "$1" 2>/dev/null || {
            wait "$1"
            return $?
        }
        sleep 0.5
    done
    return 1
}

tables_open_outside() {
    /usr/bin/python3 - "$@" <<'EOF' || return 1
import sys, pathlib, dbfread
bad = []
for folder in sys.argv[1:]:
    for table in pathlib.Path(folder).glob("*.[dD][bB][fF]"):
        try:
            list(dbfread.DBF(str(table), encoding="cp1252", ignore_missing_memofile=False))
        except Exception as error:
            bad.append(f"{table}: {error}")
print("\n".join(bad), file=sys.stderr)
sys.exit(1 if bad else 0)
EOF
}

# ---------------------------------------------------------------------------------------------
step "host: ./run lays out the demonstration host and starts the module"
folder=$work/demo
module=$folder/Velmora/DRF
cmake --build --preset "$preset" >"$out/build.log" 2>&1 || fail "the build failed (see $out/build.log)"
DRF_PRESET=$preset ./run "$folder" >"$out/run.log" 2>&1 &
drf=$!
main=$(window_named "Module DRF") || fail "the main window did not appear (see $out/run.log)"
xdotool windowmove "$main" 0 0 windowsize "$main" 1000 700
sleep 1
shot 01-start

step "host: browse the owners"
click "$main" 260 110   # the second owner of the tree
keys "$main" Down Up
shot 02-browse

step "host: Préparer the first owner's return"
click "$main" 260 92    # the first owner of the tree
click "$main" 460 63    # "Préparer"
sleep 2
shot 03-prepared
[[ $(boxes) -eq 2 ]] || fail "Préparer did not announce the finished computation"
keys "$main" Return
[[ $(boxes) -eq 1 ]] || fail "a second message followed the computation"
/usr/bin/python3 - "$module/Datadrf" <<'EOF' || fail "Préparer left no paid rows for the first owner"
import sys, pathlib, dbfread
table = next(pathlib.Path(sys.argv[1]).glob("[fF][oO][nN][cC][iI][eE][rR].[dD][bB][fF]"))
sys.exit(0 if any(row["PROPR"] == 1 for row in dbfread.DBF(str(table))) else 1)
EOF
shot 04-return

step "host: the payments behind the first line of the return, and back"
xdotool mousemove 600 122 click --repeat 2 --delay 80 1   # a double click on the first line
sleep 2
shot 05-detail
[[ $(boxes) -eq 1 ]] || fail "the detail of a line gave a message"
click "$main" 580 65    # "Retour"
shot 06-back

step "host: Imprimer writes the form and opens it in the PDF reader"
before=$(wc -l <"$out/opened.log")
click "$main" 580 63    # "Imprimer"
[[ $(boxes) -eq 1 ]] || fail "Imprimer gave a message"
form=$(opened_after ".xfdf" "$before") || fail "Imprimer opened no form"
xmllint --noout "$form" || fail "the form $form is not well-formed"
grep -q "Martin" "$form" || fail "the form $form does not name the owner"
shot 07-printed

step "host: open a list of the host's accounts"
click "$main" 40 660   # the last group of the list bar, "Consultation"
shot 08-group
click "$main" 45 180   # its first item
shot 09-list

step "host: export the list to a spreadsheet"
before=$(wc -l <"$out/opened.log")
click "$main" 940 686   # "Excel"
xlsx=$(opened_after ".xlsx" "$before") || fail "the export opened no spreadsheet"
/usr/bin/python3 -c "
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
assert sheet.max_row >= 1 and sheet.max_column >= 2, (sheet.max_row, sheet.max_column)
" "$xlsx" || fail "the spreadsheet $xlsx does not read back"
shot 10-export

step "host: quit"
keys "$main" ctrl+q
ended "$drf" || fail "the program did not end cleanly after Ctrl+Q"
tables_open_outside "$module/Datadrf" "$folder/Velmora/Data" || fail "a table no longer opens outside"

step "host: start again"
"$module/drf" >"$out/again.log" 2>&1 &
drf=$!
main=$(window_named "Module DRF") || fail "the main window did not come back"
sleep 1
shot 11-again
keys "$main" ctrl+q
ended "$drf" || fail "the second run did not end cleanly"

# ---------------------------------------------------------------------------------------------
step "release 3.5: a build that accepts it starts beside velm35.exe and computes a converted owner"
DRF_HOST=V35 DRF_PRESET=$preset ./run "$folder" >"$out/run35.log" 2>&1 &
drf=$!
# ./run builds the product for such a host first, in a build folder of its own.
main=$(window_named "Module DRF" 900) ||
    fail "the main window did not appear beside the 3.5 host (see $out/run35.log)"
xdotool windowmove "$main" 0 0 windowsize "$main" 1000 700
sleep 1
shot 14-release35
click "$main" 260 92    # the first owner of the tree
click "$main" 460 63    # "Préparer"
sleep 2
shot 15-release35-prepared
[[ $(boxes) -eq 2 ]] || fail "Préparer did not announce the converted owner's computation"
keys "$main" Return
/usr/bin/python3 - "$folder/Velmora35/DRF/Datadrf" <<'EOF' || fail "the converted owner has no paid rows"
import sys, pathlib, dbfread
table = next(pathlib.Path(sys.argv[1]).glob("[fF][oO][nN][cC][iI][eE][rR].[dD][bB][fF]"))
sys.exit(0 if any(row["PROPR"] == 1 for row in dbfread.DBF(str(table))) else 1)
EOF
keys "$main" ctrl+q
ended "$drf" || fail "the 3.5 run did not end cleanly"
tables_open_outside "$folder/Velmora35/DRF/Datadrf" "$folder/Velmora35/DRF/Data" ||
    fail "a table of the converted copy no longer opens outside"

# ---------------------------------------------------------------------------------------------
step "alone: the module without a host"
alone=$work/alone/DRF
cmake --install "$build" --prefix "$alone" >/dev/null
"$alone/drf" >"$out/alone.log" 2>&1 &
drf=$!
picker=$(window_named "") || fail "nothing appeared without a host"
sleep 1
shot 16-alone-asks
keys "$picker" Escape
sleep 1
shot 17-alone-refused
if kill -0 "$drf" 2>/dev/null; then
    for id in $(xdotool search --onlyvisible --pid "$drf" 2>/dev/null); do keys "$id" Return; done
fi
ended "$drf" || kill "$drf" 2>/dev/null || true

step "all steps passed; screenshots in $out/shots"
