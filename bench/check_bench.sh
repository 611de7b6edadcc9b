#!/usr/bin/env bash
# zelset-check over 10,000 definition files against cat reading the same
# files, run in turn, in both output forms; prints the best of several runs
# of each and their ratios. The files are named by absolute paths in nested
# folders, as find gives them to a pipeline. Usage: check_bench.sh ZELSET_CHECK
set -euo pipefail
check=$(realpath "$1")
files=10000
runs=7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A night's worth of set-ups of every kind, most of them complete and a few
# with a problem, so that both kinds of line are printed.
for ((y = 2005; y < 2013; y++)); do for ((m = 1; m <= 12; m++)); do mkdir -p "$work/nights/$y/$m"; done; done
for ((i = 0; i < files; i++)); do
  case $((i % 4)) in
  0) printf 'INSTRUMENT            ORVEX\nMASK                  mask%d\nDATE                  3/2014\nDEWOFF                offsets.txt\nCAMERA                LONG\nMODE                  SPEC\nDEWAR                 Mos3\nGRATING               ORVEX_600A\nGR_ORDER              1\nD_ALIGNROT            0.0\nGR_ANGLE              12.5\n' $i ;;
  1) printf 'INSTRUMENT            ORVEX\nMASK                  mask%d\nDATE                  9/2005\nDEWOFF                offsets.txt\nCAMERA                SHORT\nMODE                  SPEC\nDEWAR                 SITE2\nGRATING               ORVEX_grism_300R_NS\nGR_ORDER              1\nD_ALIGNROT            0.5\nGR_ANGLE              0\n' $i ;;
  2) printf 'INSTRUMENT            TALM3\nMASK                  mask%d\nDATE                  10/2009\nDEWOFF                offsets.txt\nCAMERA                \nMODE                  DIRECT\nDEWAR                 TALM3\nGRATING               TALM_direct_grism\nGR_ORDER              0\nD_ALIGNROT            0\nGR_ANGLE              0\n' $i ;;
  3) printf 'INSTRUMENT            TALM2\nMASK                  mask%d\nDATE                  5/2012\nDEWOFF                \nCAMERA                \nMODE                  SPEC\nDEWAR                 SITE\nGRATING               TALM_low\nGR_ORDER              2\nD_ALIGNROT            0.5\nGR_ANGLE              0\n' $i ;;
  esac >"$work/nights/$((2005 + i % 8))/$((1 + i % 12))/night$i.zelset"
done
mapfile -t paths < <(find "$work/nights" -name '*.zelset' | sort)

# The best of the runs, in milliseconds; the page cache is warm for both.
best() {
  local best_ns="" start end n status
  for ((n = 0; n < runs; n++)); do
    start=$(date +%s%N)
    # The checker exits with 1 for the files with problems; more is a fault.
    status=0
    "$@" >/dev/null || status=$?
    [ $status -le 1 ] || { echo "$1 failed with status $status" >&2; exit 1; }
    end=$(date +%s%N)
    if [ -z "$best_ns" ] || [ $((end - start)) -lt "$best_ns" ]; then best_ns=$((end - start)); fi
  done
  echo "$best_ns"
}

cat_ns=0 check_ns=0 json_ns=0
# In turn, so that all see the same machine.
for ((round = 0; round < 3; round++)); do
  c=$(best cat -- "${paths[@]}")
  z=$(best "$check" -- "${paths[@]}")
  j=$(best "$check" --json -- "${paths[@]}")
  if [ "$cat_ns" -eq 0 ] || [ "$c" -lt "$cat_ns" ]; then cat_ns=$c; fi
  if [ "$check_ns" -eq 0 ] || [ "$z" -lt "$check_ns" ]; then check_ns=$z; fi
  if [ "$json_ns" -eq 0 ] || [ "$j" -lt "$json_ns" ]; then json_ns=$j; fi
done
awk -v c="$cat_ns" -v z="$check_ns" -v j="$json_ns" -v n="$files" 'BEGIN {
  printf "zelset-check over %d files: %.1f ms, cat over the same files: %.1f ms, ratio %.2f (aim: at most 1.5)\n",
         n, z / 1e6, c / 1e6, z / c
  printf "zelset-check --json over %d files: %.1f ms, ratio %.2f (aim: at most 1.5)\n", n, j / 1e6, j / c }'
