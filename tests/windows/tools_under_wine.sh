#!/usr/bin/env bash
# The Windows tools under wine, each case beside the Linux tools on a copy of the same folder:
#   tools_under_wine.sh LINUX_BUILD WINDOWS_BUILD
# A case passes when both exit alike, write the same stdout and leave the same files with the
# same bytes (the messages on stderr may differ: they carry each system's own reasons). Cases
# that only Windows has (Cyrillic names typed as wide text, Ctrl-C) check their own result.
# Prints one line per case and "N passed, M failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
run_wine="$root/scripts/wine-run.sh"
# Wine turns the arguments into the wide command line by the locale.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'chattr -R -i "$work" 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failed=0

linux_tool() { "$linux/src/$1/cli/$1-cli" "${@:2}"; }
windows_tool() { "$run_wine" "$windows/src/$1/cli/$1-cli.exe" "${@:2}"; }

pass() { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1: $2"; }

# Every file below a folder with its bytes' digest, one line each, in name order.
tree_digest() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while read -r f; do
    if [ -d "$f" ]; then echo "$f/"; else echo "$f $(sha256sum <"$f" | cut -c1-16)"; fi
done); }

# same NAME SETUP_FUNCTION TOOL ARGUMENT...: runs the tool from both builds in its own copy of the
# folder SETUP_FUNCTION fills (as the current folder, stdin from its file "stdin" when there is
# one) and compares.
same() {
    local name=$1 setup=$2 tool=$3
    shift 3
    local side code=() out=()
    for side in linux windows; do
        local dir="$work/$name/$side"
        mkdir -p "$dir" && (cd "$dir" && "$setup")
        local input=/dev/null
        [ -f "$dir/stdin" ] && input="$dir/stdin"
        local rc=0
        (cd "$dir" && "${side}_tool" "$tool" "$@" <"$input" >"$work/$name/$side.out" 2>"$work/$name/$side.err") || rc=$?
        code+=("$rc")
        out+=("$(tree_digest "$dir")")
    done
    if [ "${code[0]}" != "${code[1]}" ]; then
        fail "$name" "exit ${code[0]} on Linux, ${code[1]} on Windows ($(head -c 300 "$work/$name/windows.err"))"
    elif ! cmp -s "$work/$name/linux.out" "$work/$name/windows.out"; then
        fail "$name" "stdout differs: $(diff <(cat -A "$work/$name/linux.out") <(cat -A "$work/$name/windows.out") | head -5)"
    elif [ "${out[0]}" != "${out[1]}" ]; then
        fail "$name" "files differ: $(diff <(echo "${out[0]}") <(echo "${out[1]}") | head -5)"
    else
        pass "$name (exit ${code[0]})"
    fi
}

points() { printf 'p1,55.7512,37.6184,150,кремль\r\np2,59.9386,30.3141,5\r\n' >"$1"; }
cyrillic_folder() { mkdir -p "Съёмка 2026" && points "Съёмка 2026/пункты.txt"; }
plain_list() { points list.txt; }
bad_list() { points list.txt && printf 'p3,95,37,1\r\n' >>list.txt && points other.txt; }
taken_output() { points list.txt && mkdir out && printf 'earlier\r\n' >out/list.txt; }
stream_input() { points stdin; }
recalc_exists() { points list.txt && mkdir RECALC; }
two_formats() { points list.txt; }

same cyrillic-convert cyrillic_folder gridwise convert --format txt --no-progress "Съёмка 2026/пункты.txt"
same cyrillic-transform cyrillic_folder gridwise transform --from sk42 --to wgs84/utm --no-progress \
    "Съёмка 2026/пункты.txt"
same cyrillic-output cyrillic_folder datumer convert --format txt --preset 1 --no-progress \
    --output "Результат/РЕЗ" "Съёмка 2026/пункты.txt"
same taken-target taken_output gridwise convert --format txt --no-progress --output out list.txt
same recalc-exists recalc_exists gridwise convert --format txt --no-progress list.txt
same bad-line-recalc bad_list gridwise convert --format txt --no-progress list.txt other.txt
same stream stream_input datumer convert --format txt --preset 5 -
same transform-stream stream_input datumer transform --from wgs84 --to sk42/gk:7 -
same point-json two_formats gridwise point --json 55 37
same version two_formats datumer --version

# The backslash is a separator on Windows only (on Linux it is part of a name): the Windows tool
# must find the file through it.
check_backslash() {
    local dir="$work/backslash-windows"
    mkdir -p "$dir" && (cd "$dir" && cyrillic_folder)
    local rc=0
    (cd "$dir" && windows_tool gridwise convert --format txt --no-progress 'Съёмка 2026\пункты.txt' \
        >/dev/null 2>"$dir.err") || rc=$?
    if [ "$rc" = 0 ] && [ -s "$dir/Съёмка 2026/RECALC/пункты.txt" ]; then
        pass "backslash-windows"
    else
        fail "backslash-windows" "exit $rc, $(head -c 300 "$dir.err")"
    fi
}

# A read-only target folder: root writes everywhere, so the folder is made immutable, which stops
# root as Windows' access rights stop a user. Where chattr cannot do that, the case is skipped.
check_read_only() {
    local dir="$work/read-only"
    mkdir -p "$dir/data" && points "$dir/data/list.txt"
    if ! chattr +i "$dir/data" 2>/dev/null; then
        echo "skip read-only (chattr +i is not supported here)"
        return
    fi
    local rc=0
    windows_tool gridwise convert --format txt --no-progress "$dir/data/list.txt" >"$dir.out" 2>"$dir.err" || rc=$?
    chattr -i "$dir/data"
    if [ "$rc" = 1 ] && grep -q 'RECALC' "$dir.out" && [ ! -e "$dir/data/RECALC" ]; then
        pass "read-only (exit 1: $(tr '\n' ' ' <"$dir.out" | head -c 120))"
    else
        fail "read-only" "exit $rc, stdout $(head -c 200 "$dir.out"), stderr $(head -c 200 "$dir.err")"
    fi
}

# Ctrl-C in the middle of a large file: wine hands SIGINT to the program as the console's Ctrl-C.
# The run must end with 130, its summary on stderr, and leave no target under its own name and
# no hidden temporary file.
check_stop() {
    local dir="$work/stop"
    mkdir -p "$dir"
    awk 'BEGIN { for (i = 1; i <= 3000000; i++) printf "p%d,55.%06d,37.5,150\r\n", i, i % 1000000 }' >"$dir/big.txt"
    windows_tool gridwise convert --format txt --no-progress "$dir/big.txt" >"$dir.out" 2>"$dir.err" &
    local pid=$!
    local waited=0
    until [ -n "$(find "$dir/RECALC" -name '.big.txt.part-*' -size +100k 2>/dev/null)" ] || [ $waited -ge 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    # The Windows process itself, not the shell script that started wine.
    local target
    target=$(pgrep -f 'gridwise-cli.exe convert' | head -n 1)
    [ -n "$target" ] && kill -INT "$target"
    local rc=0
    wait "$pid" || rc=$?
    local left
    left=$(find "$dir/RECALC" -mindepth 1 2>/dev/null | wc -l)
    if [ "$rc" = 130 ] && [ "$left" = 0 ] && grep -q 'ОСТАНОВЛЕН' "$dir.err"; then
        pass "ctrl-c (exit 130, nothing left)"
    else
        fail "ctrl-c" "exit $rc, $left files left, stderr $(head -c 300 "$dir.err")"
    fi
}

# A reader that goes away (head): Windows has no SIGPIPE, yet the stream must end as on Linux,
# with 141 and nothing on stderr.
check_closed_reader() {
    local dir="$work/closed-reader"
    mkdir -p "$dir"
    awk 'BEGIN { for (i = 1; i <= 300000; i++) printf "p%d,55.%03d,37.5,1\r\n", i, i % 1000 }' >"$dir/big.txt"
    local side codes=""
    for side in linux windows; do
        "${side}_tool" gridwise convert --format txt - <"$dir/big.txt" 2>"$dir.$side.err" | head -n 1 >/dev/null
        codes+="${PIPESTATUS[0]} "
    done
    if [ "$codes" = "141 141 " ] && [ ! -s "$dir.windows.err" ]; then
        pass "closed-reader (exit 141 on both)"
    else
        fail "closed-reader" "exit $codes(Linux, Windows), stderr $(head -c 200 "$dir.windows.err")"
    fi
}

check_backslash
check_read_only
check_stop
check_closed_reader

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
