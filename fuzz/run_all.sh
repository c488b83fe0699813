#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time:
#   bash fuzz/run_all.sh BUILD_DIR SECONDS
# Each target first replays its saved regressions (fuzz/regressions/<target>/), then fuzzes for
# SECONDS starting from its committed seed corpus (fuzz/corpus/<target>/, never written to: new
# inputs go to a scratch corpus). Any crash, leak, sanitizer report, hang or harness check that
# fails stops the run with a non-zero status; the input is left in the scratch folder, which is
# printed. FUZZ_KEEP=DIR keeps the scratch corpora and findings in DIR instead.
set -u
build_dir=$(cd "${1:?usage: run_all.sh BUILD_DIR SECONDS}" && pwd) || exit 1
seconds=${2:?usage: run_all.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
targets="fuzz_loader fuzz_console fuzz_roundtrip"

if [ -n "${FUZZ_KEEP:-}" ]; then
  mkdir -p "$FUZZ_KEEP" && work=$(cd "$FUZZ_KEEP" && pwd) || exit 1
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

# Leaks are findings; a harness abort must leave a crash report, not a core file.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:disable_coredump=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for target in $targets; do
  bin=$build_dir/fuzz/$target
  if [ ! -x "$bin" ]; then
    echo "run_all: $bin is missing; build with -DCIPRIK_FUZZ=ON first" >&2
    exit 1
  fi
  options=(-timeout=20 -rss_limit_mb=4096 -max_len=8192 -print_final_stats=1)
  [ -f "$here/$target.dict" ] && options+=("-dict=$here/$target.dict")

  regressions=$here/regressions/$target
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== $target: replaying $(ls -A "$regressions" | wc -l) saved regressions"
    if ! "$bin" "${options[@]}" "$regressions"/* > "$work/$target.regressions.log" 2>&1; then
      tail -n 60 "$work/$target.regressions.log"
      echo "run_all: $target fails on a saved regression (log: $work/$target.regressions.log)"
      [ -n "${FUZZ_KEEP:-}" ] || trap - EXIT
      exit 1
    fi
  fi

  echo "== $target: fuzzing for ${seconds}s"
  corpus=$work/$target.corpus
  findings=$work/$target.findings
  mkdir -p "$corpus" "$findings"
  "$bin" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$findings/" \
    "$corpus" "$here/corpus/$target" > "$work/$target.log" 2>&1
  rc=$?
  grep -E '^(stat::|Done )' "$work/$target.log" | tr '\n' ' '
  echo
  if [ $rc -ne 0 ]; then
    tail -n 80 "$work/$target.log"
    echo "run_all: $target found a fault; its input is in $findings (log: $work/$target.log)"
    status=1
    [ -n "${FUZZ_KEEP:-}" ] || trap - EXIT
  fi
done
exit $status
