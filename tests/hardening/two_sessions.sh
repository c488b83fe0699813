#!/usr/bin/env bash
# Two sessions on one folder: in every round, two processes save the states A and B into the
# same folder F at once, while a third loads F (and saves what it loaded elsewhere). Afterwards F
# must load to A or to B as a whole, never to a mix, with no temporary file or mark left; and the
# load that ran during the saves must have seen the old state O, A or B, each of them whole.
#   two_sessions.sh SAVE_HELPER [ROUNDS] [TWEETS]
# `make test` runs a modest number of rounds; a long run is e.g. two_sessions.sh SAVE_HELPER 300
set -u
helper=$(realpath "${1:?usage: two_sessions.sh SAVE_HELPER [ROUNDS] [TWEETS]}") || exit 1
rounds=${2:-12}
tweets=${3:-3000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=$("$helper" files | tr '\n' ' ') && [ -n "$files" ] || { echo "two_sessions: no file names"; exit 1; }

die() { echo "two_sessions: $*"; exit 1; }

for s in O A B; do
  seed=$(( $(printf '%d' "'$s") ))
  "$helper" generate "$work/gen$s" "$tweets" "$seed" || die "cannot build state $s"
  "$helper" copy "$work/gen$s" "$work/$s" || die "state $s does not load and save"
done

# Which whole state a folder holds: O, A, B, or "mix".
which_state() {
  for s in O A B; do
    same=1
    for f in $files; do cmp -s "$1/$f" "$work/$s/$f" || { same=0; break; }; done
    [ $same -eq 1 ] && { echo "$s"; return; }
  done
  echo mix
}

counts=""
for ((r = 1; r <= rounds; r++)); do
  d="$work/round$r"
  mkdir "$d"
  cp -R "$work/O" "$d/F"
  "$helper" copy "$work/A" "$d/F" 2>"$d/errA" &
  pa=$!
  "$helper" copy "$work/B" "$d/F" 2>"$d/errB" &
  pb=$!
  # The load starts a little later each round, so that it falls before, between and during the
  # saves.
  (sleep "0.0$((RANDOM % 10))"; exec "$helper" copy "$d/F" "$d/L" 2>"$d/errL") &
  pl=$!
  wait $pa || die "round $r: the save of A failed: $(head -c 300 "$d/errA")"
  wait $pb || die "round $r: the save of B failed: $(head -c 300 "$d/errB")"
  wait $pl || die "round $r: the load during the saves failed: $(head -c 300 "$d/errL")"
  seen=$(which_state "$d/L")
  [ "$seen" = mix ] && die "round $r: the load during the saves saw a mix"
  "$helper" copy "$d/F" "$d/G" 2>"$d/errG" || die "round $r: F no longer loads: $(head -c 300 "$d/errG")"
  final=$(which_state "$d/G")
  case $final in
    A|B) ;;
    *) die "round $r: F loads to $final instead of A or B whole" ;;
  esac
  left=$(cd "$d/F" && ls -A | grep -vx '.ciprik.lock' | sort | tr '\n' ' ')
  want=$(for f in $files; do echo "$f"; done | sort | tr '\n' ' ')
  [ "$left" = "$want" ] || die "round $r: F holds $left"
  counts="$counts $final/$seen"
  rm -rf "$d"
done
echo "rounds: $rounds; final/seen-during (count): $(printf '%s\n' $counts | sort | uniq -c | awk '{printf "%s %s  ", $2, $1}')"
exit 0
