#!/usr/bin/env bash
# Other programs' backups are theirs: a sound set-up edited once in Emacs,
# in vim with 'backup' on and by gio save --backup leaves NAME~ as these
# programs always have; zelset-check then says "FILE: ok" and exits 0, Open
# shows no File Warning, and a save into the file (a file with two names is
# written in place, after a backup of zelvane's own) leaves NAME~ byte for
# byte and no backup of its own behind.
# Both editors keep no backup under /tmp by default; here they are told to.
# Usage: other_editors_backups.sh ZELSET_CHECK SAVE_FILE ZELVANE
set -u
source "$(dirname "$0")/x_helpers.sh"
check=$(realpath "$1")
save=$(realpath "$2")
zelvane=$(realpath "$3")
new_folder work

sound() { # mask
  write_sample - MASK="$1"
}

edit_with() { # editor, folder
  case $1 in
  emacs)
    # The file is visited once the backup settings hold: a file named on the
    # command line is visited before them.
    emacs -Q --batch --eval "(progn (setq make-backup-files t backup-enable-predicate (lambda (_) t))
      (find-file \"$2/night.zelset\")"' (goto-char (point-min)) (search-forward "testmask") (replace-match "edited") (save-buffer))' \
      >/dev/null 2>&1 ;;
  vim)
    (cd "$2" && vim -u NONE -i NONE -N -es -c 'set backup backupdir=. backupskip=' -c '%s/testmask/edited/' \
      -c 'wq' night.zelset </dev/null >/dev/null 2>&1) ;;
  gio)
    sound edited | gio save --backup "$2/night.zelset" ;;
  esac
}

for editor in emacs vim gio; do
  folder=$work/$editor
  mkdir "$folder"
  sound testmask >"$folder/night.zelset"
  edit_with $editor "$folder"
  file=$folder/night.zelset
  sound edited | cmp -s - "$file" || { fail "$editor did not save the edit"; continue; }
  [ -f "$file~" ] || { fail "$editor left no backup NAME~"; continue; }
  cp "$file~" "$work/their-backup"

  out=$("$check" "$file")
  status=$?
  [ $status -eq 0 ] && [ "$out" = "$file: ok" ] ||
    fail "after $editor, zelset-check says '$out' and exits $status"

  # Open: the window comes up without a File Warning.
  launch "$zelvane" "$file"
  wait_for '[ -n "$(xdotool search --onlyvisible --name "^([*]?.+ - )?zelvane$" 2>/dev/null)" ]' "the window"
  # Time for a warning to come, were one shown: nothing shows that none will.
  sleep 1
  [ -z "$(xdotool search --onlyvisible --name '^File Warning$' 2>/dev/null)" ] ||
    fail "after $editor, Open shows a File Warning"
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  pid=

  # Written in place, with zelvane's own backup made and removed again.
  ln "$file" "$folder/second-name.zelset"
  sound saved >"$work/new"
  "$save" "$file" "$work/new" "$work/spare-$editor" >/dev/null || fail "after $editor, the save failed"
  cmp -s "$file" "$work/new" || fail "after $editor, the save did not write the file"
  cmp -s "$file~" "$work/their-backup" || fail "the save touched the backup $editor made"
  left=$(cd "$folder" && ls -A | grep -v -x -e night.zelset -e night.zelset~ -e second-name.zelset)
  [ -z "$left" ] || fail "after $editor, the save left $left"
  [ -z "$(ls -A "$work/spare-$editor" 2>/dev/null)" ] || fail "after $editor, a backup was left in the state folder"
  echo "$editor: its NAME~ is its own"
done
finish "other programs' backups are neither reported nor touched"
