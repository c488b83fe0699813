#!/usr/bin/env bash
# ciprik(1) describes every command that the program lists in its help (the command table), each
# with as many arguments as the program's form of it.
set -u
build_dir=$1
source_dir=$2
page="$source_dir/man/ciprik.1"
mapfile -t commands < <("$build_dir/ciprik" --help |
  sed -n '/^Perintah:$/,/^$/{/^  [A-Z]/p}' | sed 's/^  //; s/  .*//')
fail=0
[ "${#commands[@]}" -eq 28 ] || { echo "the help lists ${#commands[@]} commands"; fail=1; }
for command in "${commands[@]}"; do
  keyword=${command%% *}
  arguments=$(grep -o '<[^>]*>' <<< "$command" | wc -l)
  # The page's entry: .B KEYWORD; or .BI "KEYWORD " "arguments" ;
  entry=$(grep -E "^\.BI? \"?$keyword[ ;]" "$page" | head -n 1)
  if [ -z "$entry" ]; then
    echo "ciprik.1 does not describe $keyword"
    fail=1
    continue
  fi
  shown=$(sed -E "s/^\.BI? \"?$keyword;? ?\"? ?//; s/;\$//; s/\"//g" <<< "$entry" | wc -w)
  if [ "$shown" -ne "$arguments" ]; then
    echo "ciprik.1 gives $keyword $shown arguments, the program $arguments: $entry"
    fail=1
  fi
done
exit $fail
