#!/usr/bin/env bash
# Both manual pages render with no warning of any kind, also through man where it is installed,
# and name the program's version. Skipped (77) where groff is absent.
set -u
source_dir=$1
version=$2
command -v groff > /dev/null || { echo "groff is not installed"; exit 77; }
fail=0
for page in "$source_dir"/man/ciprik.1 "$source_dir"/man/ciprik.5; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  if command -v man > /dev/null; then
    warnings+=$(MANWIDTH=80 man -l "$page" 2>&1 > /dev/null)
  fi
  grep -q "^\.TH .* \"CipRik $version\"" "$page" || warnings+="the page does not name CipRik $version"
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    fail=1
  fi
done
exit $fail
