#!/usr/bin/env bash
# Crash safety of a save: a folder holding the large state A is saved over with the large state B,
# and the saving process is killed with SIGKILL at many moments: just before every file-system
# step of the save (each fsync, rename and unlink, so every gap between two steps is hit), and at
# moments spread evenly over the whole save by the clock (inside the writes as well). After every
# kill the folder must load, and load to A or to B as a whole, never to a mix, and the load must
# leave no temporary file or commit mark behind.
#   kill_save.sh SAVE_HELPER [TWEETS] [TIMED_MOMENTS]
# `make test` runs it with a reduced state and number of timed moments; the full run is
#   kill_save.sh SAVE_HELPER 100000 200
set -u
helper=$(realpath "${1:?usage: kill_save.sh SAVE_HELPER [TWEETS] [TIMED_MOMENTS]}") || exit 1
tweets=${2:-20000}
timed=${3:-24}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=$("$helper" files | tr '\n' ' ') && [ -n "$files" ] || { echo "kill_save: no file names"; exit 1; }

die() { echo "kill_save: $*"; exit 1; }

"$helper" generate "$work/genA" "$tweets" 1 || die "cannot build state A"
"$helper" generate "$work/genB" "$tweets" 2 || die "cannot build state B"
# A and B as a load and a save give them: what every later check compares with.
"$helper" copy "$work/genA" "$work/A" || die "state A does not load and save"
"$helper" copy "$work/genB" "$work/B" || die "state B does not load and save"
for f in $files; do
  cmp -s "$work/A/$f" "$work/B/$f" && die "A and B have the same $f; a mix would not show"
done

# One save without a kill gives the number of steps and the length of the save.
cp -R "$work/A" "$work/probe"
info=$(COUNT_STEPS=1 "$helper" copy "$work/B" "$work/probe" 2>&1 >/dev/null) || die "the save of B over A fails"
read -r _ nsteps _ micros <<<"$info"
[ "${nsteps:-0}" -gt 0 ] || die "no file-system steps counted: $info"
echo "save of B over A: $nsteps steps, ${micros} us; $timed timed moments"

moments=()
for ((k = 1; k <= nsteps; k++)); do moments+=("step $k"); done
# Over one and a half times the save's length: saves run side by side take longer than the probe.
for ((i = 0; i < timed; i++)); do moments+=("us $((micros * 3 * i / (2 * (timed - 1 > 0 ? timed - 1 : 1))))"); done

export helper work files
one_moment() {
  kind=$1 value=$2
  d=$(mktemp -d "$work/m.XXXXXX")
  cp -R "$work/A" "$d/F"
  # Each moment loads its own copy of B: loads of one folder take turns with its lock, and the
  # moments run side by side.
  cp -R "$work/B" "$d/B"
  # The subshell takes the shell's note of the kill; the helper's own errors go to err.
  if [ "$kind" = step ]; then
    (KILL_AT_STEP=$value "$helper" copy "$d/B" "$d/F" 2>"$d/err"; exit $?) 2>/dev/null
  else
    (KILL_AFTER_US=$value "$helper" copy "$d/B" "$d/F" 2>"$d/err"; exit $?) 2>/dev/null
  fi
  rc=$?
  how=finished
  [ $rc -eq 137 ] && how=killed
  if [ $rc -ne 0 ] && [ $rc -ne 137 ]; then
    echo "FAIL $kind $value: the save ended with status $rc: $(head -c 400 "$d/err")"
    rm -rf "$d"; return
  fi
  if ! "$helper" copy "$d/F" "$d/G" 2>"$d/err2"; then
    echo "FAIL $kind $value ($how): the folder no longer loads: $(ls "$d/F" | tr '\n' ' ') $(head -c 400 "$d/err2")"
    mv "$d" "$work/failed.$kind.$value"; return
  fi
  old=1 new=1
  for f in $files; do
    cmp -s "$d/G/$f" "$work/A/$f" || old=0
    cmp -s "$d/G/$f" "$work/B/$f" || new=0
  done
  # The lock file is the folder's own: it stays, and holds no saved state.
  left=$(cd "$d/F" && ls -A | grep -vx '.ciprik.lock' | sort | tr '\n' ' ')
  want=$(for f in $files; do echo "$f"; done | sort | tr '\n' ' ')
  if [ $old -eq 0 ] && [ $new -eq 0 ]; then
    echo "FAIL $kind $value ($how): the folder loads to a mix of the old and the new state"
  elif [ "$left" != "$want" ]; then
    echo "FAIL $kind $value ($how): after the load the folder holds: $left"
  elif [ $old -eq 1 ]; then
    echo "ok $kind $value $how old"
  else
    echo "ok $kind $value $how new"
  fi
  rm -rf "$d"
}
export -f one_moment

printf '%s\n' "${moments[@]}" | xargs -P "$jobs" -L 1 bash -c 'one_moment $0 $1' > "$work/results"
sort -k1,1 -k2,2 -k3,3n "$work/results" | grep -v '^ok' | head -n 40
total=$(wc -l < "$work/results")
echo "moments: $total; old: $(grep -c ' old$' "$work/results"); new: $(grep -c ' new$' "$work/results"); killed: $(grep -c ' killed ' "$work/results")"
[ "$total" -eq "${#moments[@]}" ] || die "only $total of ${#moments[@]} moments reported"
grep -q '^FAIL' "$work/results" && die "a kill left the folder damaged"
grep -q 'killed old$' "$work/results" || die "no kill landed before the commit; the moments miss the save"
exit 0
