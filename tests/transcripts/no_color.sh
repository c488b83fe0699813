#!/usr/bin/env bash
# Every transcript case that prints colours, run again twice: with NO_COLOR empty its output must
# be the same bytes, and with NO_COLOR=1 the same characters with no escape byte at all.
set -u
build_dir=$1
cases_dir=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
esc=$(printf '\033')

fail=0
checked=0
for case_dir in "$cases_dir"/*/; do
  case_dir=${case_dir%/}
  [ -f "$case_dir/input" ] && grep -q "$esc" "$case_dir/expected" || continue
  [ -f "$case_dir/env" ] && continue
  name=$(basename "$case_dir")
  for setting in empty set; do
    copy="$work/$name.$setting"
    cp -R "$case_dir" "$copy"
    if [ "$setting" = empty ]; then
      echo "NO_COLOR=" > "$copy/env"
    else
      echo "NO_COLOR=1" > "$copy/env"
      sed "s/$esc\[[0-9;]*m//g" "$case_dir/expected" > "$copy/expected"
      if grep -q "$esc" "$copy/expected"; then
        echo "$name: an escape byte that is not a colour in expected"
        fail=1
      fi
    fi
    if ! bash "$cases_dir/run_transcript.sh" "$build_dir" "$copy"; then
      echo "$name with NO_COLOR $setting: differs"
      fail=1
    fi
  done
  checked=$((checked + 1))
done
if [ "$checked" -eq 0 ]; then
  echo "no case prints colours"
  fail=1
fi
exit $fail
