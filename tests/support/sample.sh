# The ORVEX long-camera example of tests/support/examples.h (OrvexLongFile)
# for shell tests, read from that header so that both hold one text; and
# the counting of failed checks. Sourced, by bash or sh: sh callers set
# zelvane_examples to the header's path first.
# shellcheck shell=sh

if [ -n "${BASH_VERSION:-}" ] && [ -z "${zelvane_examples:-}" ]; then
  eval 'zelvane_examples=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/examples.h'
fi

# Writes the example to a file (- for standard output), with any keyword
# given another value: write_sample night.zelset MASK=tonight.
write_sample() { # file, KEYWORD=VALUE...
  _sample_file=$1
  shift
  if [ "$_sample_file" = - ]; then
    _sample_lines "$@"
  else
    _sample_lines "$@" >"$_sample_file"
  fi
}
_sample_lines() { # KEYWORD=VALUE...
  sed -n '/OrvexLongFile = /,/;$/s/^[^"]*"\(.*\)\\n".*$/\1/p' "$zelvane_examples" |
    while read -r _sample_keyword _sample_value; do
      for _sample_given in "$@"; do
        [ "${_sample_given%%=*}" = "$_sample_keyword" ] && _sample_value=${_sample_given#*=}
      done
      printf '%-22s%s\n' "$_sample_keyword" "$_sample_value"
    done
}

# A check that failed is said at once; finish ends the test with all of
# them counted.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() { # what the test showed
  [ "$failures" -eq 0 ] || exit 1
  echo "$1"
}
