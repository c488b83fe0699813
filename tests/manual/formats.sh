#!/usr/bin/env bash
# ciprik(5) and the writers cannot drift apart: every example of the page, tagged with its file,
# is a run of whole lines of what ciprik writes when it saves the sample folder, and each file's
# first example is the start of that file. The names the page gives the lock file and the
# commit mark, and the longest wait for the lock, are the program's.
set -u
build_dir=$1
source_dir=$2
page="$source_dir/man/ciprik.5"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -R "$source_dir/samples/contoh" "$work/contoh"
(cd "$work" && printf 'SIMPAN tersimpan;\nTUTUP_PROGRAM;\n' | "$build_dir/ciprik" contoh > log) ||
  { echo "the save of the sample folder failed"; cat "$work/log"; exit 1; }

# The example blocks, each written out as the lines it shows (roff escapes undone).
awk -v out="$work/example" '
  /^\.\\" example: / { file = $3; next }
  /^\.EX$/ && file != "" { n++; path = sprintf("%s.%02d.%s", out, n, file); printf "" > path; next }
  /^\.EE$/ && path != "" { close(path); path = ""; file = ""; next }
  path != "" {
    line = $0
    gsub(/\\&/, "", line); gsub(/\\-/, "-", line); gsub(/\\e/, "\\", line)
    print line >> path
  }' "$page"

fail=0
for file in pengguna.config kicauan.config balasan.config draf.config utas.config; do
  written="$work/tersimpan/$file"
  [ -f "$written" ] || { echo "$file was not written"; fail=1; continue; }
  content=$(cat "$written"; echo x)
  content=${content%x}
  first=1
  for example in "$work"/example.*."$file"; do
    [ -f "$example" ] || { echo "ciprik.5 shows no example of $file"; fail=1; break; }
    block=$(cat "$example"; echo x)
    block=${block%x}
    if [ "$first" = 1 ]; then
      [[ "$content" == "$block"* ]] || { echo "the first example of $file is not its start:"; cat "$example"; fail=1; }
    else
      [[ $'\n'"$content" == *$'\n'"$block"* ]] || { echo "an example of $file is not what the program writes:"; cat "$example"; fail=1; }
    fi
    first=0
  done
done

# The names of the folder's other files, as the program spells them.
lock=$(sed -n 's/.*FOLDER_LOCK_NAME = "\(.*\)";/\1/p' "$source_dir/src/persistence/folderlock.hpp")
mark=$(sed -n 's/.*COMMIT_MARK = "\(.*\)";/\1/p' "$source_dir/src/persistence/atomicsave.cpp")
header=$(sed -n 's/.*MARK_HEADER = "\(.*\)\\n";/\1/p' "$source_dir/src/persistence/atomicsave.cpp")
suffix=$(sed -n 's/.*SAVE_TEMP_SUFFIX = "\(.*\)";/\1/p' "$source_dir/src/persistence/savefile.hpp")
wait_ms=$(sed -n 's/.*FOLDER_LOCK_WAIT_MS = \([0-9]*\)000;/\1/p' "$source_dir/src/persistence/folderlock.hpp")
for name in "$lock" "$mark" "$header" "$suffix" "after $wait_ms seconds"; do
  if [ -z "$name" ] || ! grep -qF -- "$name" "$page"; then
    echo "ciprik.5 does not name '$name' as the program does"
    fail=1
  fi
done
exit $fail
