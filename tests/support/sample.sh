# The ORVEX long-camera example of tests/support/examples.h (OrvexLongFile)
# for shell tests, as the helper built with the tests prints it
# (support/form_facts.cpp, named by ZELVANE_FORM_FACTS), so that both hold
# one text; and the counting of failed checks. Sourced, by bash or sh.
# shellcheck shell=sh

# Writes the example to a file (- for standard output), with any keyword
# given another value: write_sample night.zelset MASK=tonight. Another of
# the examples is named by SAMPLE: SAMPLE=talm3_direct write_sample ...
write_sample() { # file, KEYWORD=VALUE...
  _sample_file=$1
  shift
  if [ "$_sample_file" = - ]; then
    _sample_lines "$@"
  else
    _sample_lines "$@" >"$_sample_file"
  fi
}
# The number of the line added after the example's last: where a line
# appended to it stands.
line_after_sample() {
  echo $(($(_sample_lines | wc -l) + 1))
}
_sample_lines() { # KEYWORD=VALUE...
  if [ ! -x "${ZELVANE_FORM_FACTS:-}" ]; then
    echo "ZELVANE_FORM_FACTS names no built form_facts" >&2
    return 1
  fi
  "$ZELVANE_FORM_FACTS" sample ${SAMPLE:+"$SAMPLE"} |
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
