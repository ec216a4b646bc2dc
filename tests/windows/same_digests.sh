#!/usr/bin/env bash
# Every output byte of the Windows tools equals the Linux tools' on the files of
# bench/output_digest.sh: same_digests.sh LINUX_BUILD WINDOWS_BUILD [LINES]
# (GW_DIGEST_LINES or LINES, default 200000 points a file). Prints "1 passed" or the differences.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
lines=${3:-${GW_DIGEST_LINES:-200000}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/bench/output_digest.sh" "$1" "$lines" >"$work/linux.txt"
bash "$root/bench/output_digest.sh" "$2" "$lines" >"$work/windows.txt"
echo "$(wc -l <"$work/linux.txt") conversions of $lines points each"
if diff "$work/linux.txt" "$work/windows.txt"; then
    echo "1 passed, 0 failed"
else
    echo "0 passed, 1 failed"
    exit 1
fi
