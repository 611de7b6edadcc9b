# Running zelset-check and comparing what it said with what it should say.
# Sourced by the checker's end-to-end tests, which set check and work.
# shellcheck shell=bash disable=SC2154

run() { # runs the checker; sets status, out and err
  "$check" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
expect() { # what, status, stdout, stderr
  [ "$status" -eq "$2" ] || fail "$1: status $status, not $2"
  [ "$out" = "$3" ] || fail "$1: printed
$out
not
$3"
  [ "$err" = "$4" ] || fail "$1: said '$err' on stderr, not '$4'"
}
