#!/usr/bin/env bash
# Runs one transcript case: the program named in CASE/cmd (with the arguments in CASE/args, one
# a line, when present) reads CASE/input as its stdin,
# in a scratch copy of CASE/fixture (when present), and its stdout must equal CASE/expected
# once every date-time text DD/MM/YYYY HH:MM:SS is masked. Optional files:
#   env             NAME=VALUE lines set in the program's environment
#   status          the exit status expected (default 0)
#   expected_stderr what the run must write to stderr, exactly
#   expected_files/ files the run must leave in the working directory, compared byte for byte
#                   (date-times masked)
set -u
build_dir=$1
case_dir=$2

program=$(tr -d '[:space:]' < "$case_dir/cmd")
args=()
[ -f "$case_dir/args" ] && mapfile -t args < "$case_dir/args"
# A colour setting of the person running the tests must not change what the cases print.
unset NO_COLOR
envs=()
[ -f "$case_dir/env" ] && mapfile -t envs < "$case_dir/env"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$case_dir/fixture" ]; then
  cp -R "$case_dir/fixture/." "$work/"
fi

mask() { sed -E 's#[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}#DD/MM/YYYY HH:MM:SS#g'; }

# stderr is kept only where the case compares it; otherwise it shows in the test's log.
stderr_to=/dev/stderr
[ -f "$case_dir/expected_stderr" ] && stderr_to="$work/.stderr"
(cd "$work" && timeout 60 env "${envs[@]}" "$build_dir/$program" "${args[@]}" < "$case_dir/input" > "$work/.stdout" 2> "$stderr_to")
status=$?
want_status=0
[ -f "$case_dir/status" ] && want_status=$(tr -d '[:space:]' < "$case_dir/status")

fail=0
if [ "$status" != "$want_status" ]; then
  echo "exit status $status, expected $want_status"
  fail=1
fi
if ! cmp -s <(mask < "$case_dir/expected") <(mask < "$work/.stdout"); then
  echo "stdout differs from $case_dir/expected (- expected, + actual):"
  diff <(mask < "$case_dir/expected") <(mask < "$work/.stdout") | cat -A | head -n 80
  fail=1
fi
if [ -f "$case_dir/expected_stderr" ] && ! cmp -s "$case_dir/expected_stderr" "$work/.stderr"; then
  echo "stderr differs from $case_dir/expected_stderr (- expected, + actual):"
  diff "$case_dir/expected_stderr" "$work/.stderr" | cat -A | head -n 40
  fail=1
fi
if [ -d "$case_dir/expected_files" ]; then
  while IFS= read -r -d '' f; do
    rel=${f#"$case_dir/expected_files/"}
    if [ ! -f "$work/$rel" ] || ! cmp -s <(mask < "$f") <(mask < "$work/$rel"); then
      echo "file $rel differs from expected_files/$rel"
      [ -f "$work/$rel" ] && diff <(mask < "$f") <(mask < "$work/$rel") | head -n 40
      fail=1
    fi
  done < <(find "$case_dir/expected_files" -type f -print0)
fi
exit $fail
