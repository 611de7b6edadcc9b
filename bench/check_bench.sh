#!/usr/bin/env bash
# zelset-check over 10,000 definition files against cat reading the same
# files, in both output forms: prints the median of nine pairs' ratios, and
# the system calls each makes per file; and --compare of two of them
# against zelset-check of the same two. The files are named by absolute paths in nested
# folders, as find gives them to a pipeline. Usage: check_bench.sh ZELSET_CHECK
set -euo pipefail
check=$(realpath "$1")
files=10000
pairs=9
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

# One timed run, in nanoseconds; the page cache is warm for all.
timed() {
  local start end status=0
  start=$(date +%s%N)
  # The checker exits with 1 for the files with problems; more is a fault.
  "$@" >/dev/null || status=$?
  end=$(date +%s%N)
  [ $status -le 1 ] || { echo "$1 failed with status $status" >&2; exit 1; }
  echo $((end - start))
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Pairs, cat first and the checker right after it, so that both see the
# same machine; the median of the pairs' ratios.
timed cat -- "${paths[@]}" >/dev/null
timed "$check" --json -- "${paths[@]}" >/dev/null
text_ratios=() json_ratios=() cat_times=() check_times=() json_times=()
for ((pair = 0; pair < pairs; pair++)); do
  c=$(timed cat -- "${paths[@]}")
  z=$(timed "$check" -- "${paths[@]}")
  c2=$(timed cat -- "${paths[@]}")
  j=$(timed "$check" --json -- "${paths[@]}")
  cat_times+=("$c" "$c2") check_times+=("$z") json_times+=("$j")
  text_ratios+=("$(awk -v z="$z" -v c="$c" 'BEGIN { print z / c }')")
  json_ratios+=("$(awk -v j="$j" -v c="$c2" 'BEGIN { print j / c }')")
done
ms() { awk -v n="$1" 'BEGIN { printf "%.1f ms", n / 1e6 }'; }
of() { printf '%s\n' "$@" | median; }
echo "zelset-check over $files files against cat over the same files, median of $pairs pairs:"
printf '  text:   %s vs %s, ratio %.2f (aim: at most 1.25)\n' \
  "$(ms "$(of "${check_times[@]}")")" "$(ms "$(of "${cat_times[@]}")")" "$(of "${text_ratios[@]}")"
printf '  --json: %s, ratio %.2f (aim: at most 1.3)\n' "$(ms "$(of "${json_times[@]}")")" "$(of "${json_ratios[@]}")"

# --compare of two files against the checker of the same two, one process
# each, in pairs as above: the comparison should cost no more.
compare_pairs=101 compare_ratios=() compare_times=() two_times=()
a=${paths[0]} b=${paths[4]}
timed "$check" --compare -- "$a" "$b" >/dev/null
for ((pair = 0; pair < compare_pairs; pair++)); do
  t=$(timed "$check" -- "$a" "$b")
  k=$(timed "$check" --compare -- "$a" "$b")
  two_times+=("$t") compare_times+=("$k")
  compare_ratios+=("$(awk -v k="$k" -v t="$t" 'BEGIN { print k / t }')")
done
printf -- '--compare of two files against zelset-check of the same two, median of %d pairs:\n' "$compare_pairs"
printf '  %s vs %s, ratio %.2f (aim: at most 1.0)\n' \
  "$(ms "$(of "${compare_times[@]}")")" "$(ms "$(of "${two_times[@]}")")" "$(of "${compare_ratios[@]}")"

# System calls per file, counted by strace over the same files where it is
# installed: what the checker asks of the kernel beside what cat asks.
if command -v strace >/dev/null; then
  calls() { strace -f -c -o "$work/calls" "$@" >/dev/null 2>&1 || true; awk '$NF == "total" { print $4 }' "$work/calls"; }
  per_file() { awk -v n="$1" -v f="$files" 'BEGIN { printf "%.1f", n / f }'; }
  echo "  system calls per file: zelset-check $(per_file "$(calls "$check" -- "${paths[@]}")")," \
       "--json $(per_file "$(calls "$check" --json -- "${paths[@]}")"), cat $(per_file "$(calls cat -- "${paths[@]}")")"
  echo "  system calls of a run, start-up included: --compare of two files" \
       "$(calls "$check" --compare -- "$a" "$b"), zelset-check of the two $(calls "$check" -- "$a" "$b")"
fi
