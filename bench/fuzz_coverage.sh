#!/bin/bash
# The share of the lines of each folder that a corpus reaches, read with llvm-cov:
# bench/fuzz_coverage.sh COVERAGE_FUZZER CORPUS
# COVERAGE_FUZZER is the fuzzer configured with -DKELP_FUZZ_COVERAGE=ON as well; it runs the
# corpus once (-runs=0), as nobody when this runs as root, as the campaigns do.
set -eu
fuzzer=$(realpath "$1"); corpus=$(realpath "$2")
work=$(mktemp -d); chmod 777 "$work"; trap 'rm -rf "$work"' EXIT
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
(cd "$work" && LLVM_PROFILE_FILE="$work/run.profraw" "${as_user[@]}" "$fuzzer" -runs=0 \
   "$corpus" > log 2>&1)
llvm-profdata merge -sparse "$work/run.profraw" -o "$work/run.profdata"
llvm-cov report "$fuzzer" -instr-profile="$work/run.profdata" > "$work/report.txt"
# Columns of a file's row: regions, missed, cover, functions, missed, cover, lines, missed, ...
awk 'NF >= 13 && $1 ~ /\// && $1 !~ /^\// {
       split($1, part, "/"); lines[part[1]] += $8; missed[part[1]] += $9 }
     END { for (d in lines) printf "%-10s %6d lines  %5d missed  %5.1f%%\n",
                                   d, lines[d], missed[d], 100 * (lines[d] - missed[d]) / lines[d] }' \
  "$work/report.txt" | sort
