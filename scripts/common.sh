# Shared by the scripts: installing what is missing and building.
# shellcheck shell=bash

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${ZELVANE_BUILD_DIR:-$top/build}

# The command that runs a command as root: nothing for root, sudo for anyone
# who may use it. Says why not, and fails, when sudo is missing or refuses.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    root_command=()
    return 0
  fi
  if ! command -v sudo >/dev/null 2>&1; then
    echo "cannot install: sudo is not installed (run this as root, or install sudo)" >&2
    return 1
  fi
  # Rules without a password pass at once; otherwise -v asks for it here,
  # on the terminal, rather than inside the log.
  if sudo -n true 2>/dev/null; then
    root_command=(sudo)
    return 0
  fi
  local said
  said=$(mktemp "${TMPDIR:-/tmp}/zelvane-sudo.XXXXXX")
  if ! sudo -v 2> >(tee "$said" >&2); then
    sleep 0.1
    if grep -qiE "may not run sudo|not in the sudoers|not allowed" "$said"; then
      echo "cannot install: $(id -un) may not use sudo" >&2
    elif grep -qiE "incorrect password" "$said"; then
      echo "cannot install: sudo did not take the password given" >&2
    elif grep -qiE "terminal is required|no tty" "$said"; then
      echo "cannot install: sudo needs a password and there is no terminal to ask for it on" >&2
    else
      echo "cannot install: no password was given to sudo" >&2
    fi
    rm -f "$said"
    return 1
  fi
  rm -f "$said"
  root_command=(sudo)
}

# Installs the Debian packages given that are not installed yet. The package
# manager's output goes to a log file, whose path is shown only when the
# installation fails; meanwhile a dot every few seconds shows it is at work.
need_packages() {
  local missing=()
  local package
  for package in $(printf '%s\n' "$@" | sort -u); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! as_root; then
    # Something an administrator can be handed as it is.
    echo "to be installed by root: apt-get install --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
  echo "Installing ${missing[*]}" >&2
  echo "(${#missing[@]} packages and what they need; this takes a few minutes)" >&2
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/zelvane-install.XXXXXX.log")
  install_missing() {
    "${root_command[@]}" apt-get update </dev/null &&
      DEBIAN_FRONTEND=noninteractive "${root_command[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
  }
  local status=0
  with_dots "" "$log" install_missing || status=$?
  if [ $status -eq 0 ]; then
    rm -f "$log"
    echo "Installed." >&2
    return 0
  fi
  echo "Installing failed; what the package manager said is in $log" >&2
  return 1
}

# What building needs, from scripts/build-needs: every package there
# (the tests' among them), or those the program itself needs.
build_needs() { # [program]
  sed 's/#.*//' "$top/scripts/build-needs" | while read -r package kind; do
    [ -n "$package" ] || continue
    [ "${1:-}" = program ] && [ "$kind" = tests ] && continue
    echo "$package"
  done
}
mapfile -t build_packages < <(build_needs)
mapfile -t program_packages < <(build_needs program)
# What the tests run besides, from scripts/test-needs.
mapfile -t test_packages < <(sed 's/#.*//' "$top/scripts/test-needs" | while read -r package _; do
  [ -n "$package" ] && echo "$package"
done)

# Configures and builds in $build_dir with any extra CMake arguments given,
# and those in ZELVANE_CMAKE_ARGS.
build_zelvane() {
  local werror=OFF
  [ "${ZELVANE_WERROR:-}" = ON ] && werror=ON
  # shellcheck disable=SC2086
  cmake -S "$top" -B "$build_dir" -DZELVANE_WERROR=$werror ${ZELVANE_CMAKE_ARGS:-} "$@" >/dev/null &&
    cmake --build "$build_dir" -j "$(nproc)"
}

# The UTF-8 locales of po/LINGUAS, generated where they are missing, so that
# GTK's own dialogs speak the language too. Needs root; changes nothing when
# they are there already.
ensure_locales() {
  local wanted=() language
  while read -r language; do
    [ -n "$language" ] || continue
    # The country a language is most spoken in where its code is not that
    # of the language itself.
    case $language in
      *_*) wanted+=("$language.UTF-8") ;;
      ja) wanted+=(ja_JP.UTF-8) ;;
      *) wanted+=("${language}_$(echo "$language" | tr '[:lower:]' '[:upper:]').UTF-8") ;;
    esac
  done <"$top/po/LINGUAS"
  local missing=() locale
  for locale in "${wanted[@]}"; do
    locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}" || missing+=("$locale")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  as_root || return 1
  for locale in "${missing[@]}"; do
    grep -qx "$locale UTF-8" /etc/locale.gen 2>/dev/null ||
      echo "$locale UTF-8" | "${root_command[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${root_command[@]}" locale-gen >/dev/null
}

# Runs "$@" when the script ends, after what was registered before.
at_exit() {
  exit_actions+=("$*")
  trap 'for action in "${exit_actions[@]}"; do eval "$action" || true; done' EXIT
}
exit_actions=()

# Gives the tests an X server of their own, whatever DISPLAY says, so that
# no test window ever opens on the user's desktop or takes its keys; stopped
# when the script ends. ZELVANE_TEST_DISPLAY names a display to use instead,
# for watching the tests; the server started here is named there too, so
# that the tests it runs use it.
ensure_display() {
  unset WAYLAND_DISPLAY
  # GTK on that server: X11 whatever the session, no accessibility bus
  # unless a test starts its own, and settings kept in memory, so that no
  # test reads or changes the user's.
  export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
  if [ -n "${ZELVANE_TEST_DISPLAY:-}" ]; then
    export DISPLAY=$ZELVANE_TEST_DISPLAY
    return 0
  fi
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  at_exit 'kill $xvfb_pid 2>/dev/null'
  local _
  for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$fd_file")
  rm -f "$fd_file"
  export DISPLAY ZELVANE_TEST_DISPLAY=$DISPLAY
}

# Ends a script that packages or releases, with its reason, where the tree
# is not zelvane's git tree: a release tarball leaves out debian/ and git's
# history, which these scripts build from.
need_git_tree() { # the script's name
  if [ ! -f "$top/debian/changelog" ] || ! git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    echo "$1 builds from zelvane's git tree, with its debian/ folder; a release tarball has neither (clone the repository)" >&2
    exit 1
  fi
}

# The version CMake builds, which a release tarball is named by.
project_version() {
  sed -n 's/^project(zelvane VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt"
}

# Writes the upstream tarball zelvane-VERSION.tar.xz of a git commit into a
# folder: what git archive gives, without debian/ and CI (.gitattributes).
make_tarball() { # commit, folder
  local version
  version=$(project_version)
  git -C "$top" archive --format=tar --prefix="zelvane-$version/" "$1" | xz -T1 -6 >"$2/zelvane-$version.tar.xz"
  echo "$2/zelvane-$version.tar.xz"
}

# Runs a long command with its output in a log, showing a dot every three
# seconds after the step's name (if any), and ends the line when it is done.
with_dots() { # what, log, command...
  local what=$1 log=$2
  shift 2
  [ -n "$what" ] && printf '%s ' "$what" >&2
  "$@" >"$log" 2>&1 &
  local worker=$!
  while kill -0 $worker 2>/dev/null; do
    sleep 3
    kill -0 $worker 2>/dev/null && printf . >&2
  done
  local status=0
  wait $worker || status=$?
  if [ -n "$what" ]; then
    [ $status -eq 0 ] && echo " done" >&2 || echo " failed" >&2
  else
    echo >&2
  fi
  return $status
}
