#!/bin/bash
# Executions a second per worker of a fuzzer build against a baseline build, on one corpus:
# bench/fuzz_rate.sh FUZZER BASELINE_FUZZER CORPUS [WORKERS [LIBFUZZER FLAGS...]]
# Each build runs the corpus once (-runs=0) as WORKERS processes at the same time, first the
# baseline, then the build measured; run as root, the processes drop to nobody.
set -eu
fuzzer=$(realpath "$1"); baseline=$(realpath "$2"); corpus=$(realpath "$3"); workers=${4:-1}
shift $(($# < 4 ? $# : 4))
work=$(mktemp -d); chmod 777 "$work"; trap 'rm -rf "$work"' EXIT
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

# libFuzzer's own average counts whole seconds, too coarse for a corpus that runs in a few:
# each process's executions are divided by its wall time, taken here.
rate() {  # rate NAME PROGRAM [FLAGS]: the mean executions a second of WORKERS processes
  local name=$1 program=$2; shift 2
  for i in $(seq "$workers"); do
    mkdir -p "$work/$name/$i"; chmod 777 "$work/$name/$i"
    (cd "$work/$name/$i" && start=$(date +%s.%N) && status=0 &&
       { "${as_user[@]}" "$program" -runs=0 -print_final_stats=1 "$@" "$corpus" > log 2>&1 ||
         status=$?; } &&
       echo "wall $start $(date +%s.%N) $status" >> log) &
  done
  wait
  # A process that stopped on a finding ran only part of the corpus: it gives no rate.
  awk '/number_of_executed_units/ {u = $2} /^wall/ {s += u / ($3 - $2); n++; if ($4) bad = FILENAME}
       END {if (bad) print "failed (" bad ")"; else if (n) printf "%.1f", s / n; else print "none"}' \
    "$work/$name"/*/log
}

base=$(rate baseline "$baseline" "$@")
new=$(rate fuzzer "$fuzzer" "$@")
echo "workers $workers: baseline $base exec/s per worker, fuzzer $new exec/s per worker"
awk -v b="$base" -v n="$new" 'BEGIN {if (b > 0) printf "ratio %.2f\n", n / b}'
