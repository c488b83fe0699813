#!/usr/bin/env bash
# End of input everywhere: the stdin of every transcript case is cut short, and the case's
# program, run on the cut input in a copy of the case's fixture, must exit with status 0 within
# the time limit and print no sanitizer report. Cuts: the empty input, every line end (before
# and after the line feed) and three places inside each line (after its first character, in its
# middle, before its last one).
#   eof_cuts.sh BUILD_DIR TRANSCRIPTS_DIR [MAX_CUTS_PER_CASE]
# Each cut is one run of a sanitizer build that replays the session up to the cut, passwords
# hashed at tens of milliseconds each; the long sessions have hundreds of cuts, thousands in all,
# which is far beyond a few minutes on 2 cores. So a case with more cuts than MAX_CUTS_PER_CASE
# (default 30) is tested at that many of them, spread evenly over the input from the empty input
# to the whole one. 0 tests every cut (run it so after changing the scanner or a dialogue).
set -u
build_dir=$(realpath "${1:?usage: eof_cuts.sh BUILD_DIR TRANSCRIPTS_DIR [MAX_CUTS_PER_CASE]}") || exit 1
cases_dir=$(realpath "${2:?usage: eof_cuts.sh BUILD_DIR TRANSCRIPTS_DIR [MAX_CUTS_PER_CASE]}") || exit 1
max_cuts=${3:-30}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
limit=${CUT_TIMEOUT:-30}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Cut positions (byte counts of the prefix kept) of one input, one per line.
cuts_of() {
  LC_ALL=C awk -v max="$max_cuts" 'BEGIN { RS = "\n"; ORS = "" }
    {
      n = length($0)
      if (n > 1) { c[pos + 1] = 1; c[pos + int(n / 2)] = 1; c[pos + n - 1] = 1 }
      c[pos + n] = 1
      pos += n
      if (pos < total) { pos += 1; c[pos] = 1 }
    }
    END {
      c[0] = 1
      k = 0
      for (p in c) if (p + 0 <= total) list[k++] = p + 0
      # sort ascending (insertion sort: lists are short)
      for (i = 1; i < k; i++) { v = list[i]; j = i - 1; while (j >= 0 && list[j] > v) { list[j + 1] = list[j]; j-- } list[j + 1] = v }
      if (max > 0 && k > max) {
        for (i = 0; i < max; i++) print list[int(i * (k - 1) / (max - 1))] "\n"
      } else {
        for (i = 0; i < k; i++) print list[i] "\n"
      }
    }' total="$(wc -c < "$1")" "$1"
}

export build_dir work limit
run_cut() {
  case_dir=$1 cut=$2
  name=$(basename "$case_dir")
  program=$(tr -d '[:space:]' < "$case_dir/cmd")
  allowed=0
  [ -f "$case_dir/status" ] && allowed=$(tr -d '[:space:]' < "$case_dir/status")
  d=$(mktemp -d "$work/cut.XXXXXX")
  mkdir "$d/wd"
  [ -d "$case_dir/fixture" ] && cp -R "$case_dir/fixture/." "$d/wd/"
  head -c "$cut" "$case_dir/input" > "$d/stdin"
  (cd "$d/wd" && timeout "$limit" "$build_dir/$program" < "$d/stdin" > /dev/null 2> "$d/stderr")
  rc=$?
  report=$(grep -m 3 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$d/stderr")
  if [ $rc -eq 124 ]; then
    echo "FAIL $name cut $cut: no exit within ${limit}s"
  elif [ -n "$report" ]; then
    echo "FAIL $name cut $cut: sanitizer report: $report"
  elif [ $rc -ne 0 ] && [ "$rc" != "$allowed" ]; then
    echo "FAIL $name cut $cut: exit status $rc: $(tail -c 300 "$d/stderr")"
  else
    echo "ok $name cut $cut"
  fi
  rm -rf "$d"
}
export -f run_cut

: > "$work/list"
ncases=0
for case_dir in "$cases_dir"/*/; do
  case_dir=${case_dir%/}
  [ -f "$case_dir/input" ] && [ -f "$case_dir/cmd" ] || continue
  ncases=$((ncases + 1))
  cuts_of "$case_dir/input" | while read -r cut; do echo "$case_dir $cut"; done >> "$work/list"
done
[ "$ncases" -gt 0 ] || { echo "eof_cuts: no transcript cases under $cases_dir"; exit 1; }

xargs -P "$jobs" -L 1 bash -c 'run_cut "$0" "$1"' < "$work/list" > "$work/results"
total=$(wc -l < "$work/list")
done_runs=$(wc -l < "$work/results")
failed=$(grep -c '^FAIL' "$work/results")
grep '^FAIL' "$work/results" | sort | head -n 40
echo "eof_cuts: $ncases cases, $total cuts run, $failed failed"
[ "$done_runs" -eq "$total" ] || { echo "eof_cuts: only $done_runs of $total cuts reported"; exit 1; }
[ "$failed" -eq 0 ]
