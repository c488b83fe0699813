#!/usr/bin/env bash
# The folder's lock from outside: an entry planted in the lock file's place, and a lock that
# another process holds and never gives back.
#  1. A FIFO, a dangling link, a folder and a hard link to a file elsewhere as .ciprik.lock: two
#     processes save the states A and B into the folder F (holding O) at once. Both saves must be
#     refused (never a success), F must still hold O, whole, and the planted entry must be there
#     as it was (the hard link's other file unchanged).
#  2. A lock that another process holds: a piped save and a piped start-up load of ciprik each say
#     that they wait, and end with their line after the wait's bound (ten seconds), instead of
#     waiting for ever.
#   planted_lock.sh SAVE_HELPER CIPRIK [ROUNDS]
set -u
helper=$(realpath "${1:?usage: planted_lock.sh SAVE_HELPER CIPRIK [ROUNDS]}") || exit 1
ciprik=$(realpath "${2:?usage: planted_lock.sh SAVE_HELPER CIPRIK [ROUNDS]}") || exit 1
rounds=${3:-3}

work=$(mktemp -d)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null && wait "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
files=$("$helper" files | tr '\n' ' ') && [ -n "$files" ] || { echo "planted_lock: no file names"; exit 1; }

die() { echo "planted_lock: $*"; exit 1; }

for s in O A B; do
  "$helper" generate "$work/gen$s" 300 "$(printf '%d' "'$s")" || die "cannot build state $s"
  "$helper" copy "$work/gen$s" "$work/$s" || die "state $s does not load and save"
done

same_as() {
  for f in $files; do cmp -s "$1/$f" "$2/$f" || return 1; done
}

plant() {
  case $1 in
    fifo) mkfifo "$2" ;;
    dangling) ln -s "$work/nowhere" "$2" ;;
    folder) mkdir "$2" ;;
    hardlink) printf 'isi berkas lain\n' > "$3" && ln "$3" "$2" ;;
  esac
}

still_planted() {
  case $1 in
    fifo) [ -p "$2" ] ;;
    dangling) [ -L "$2" ] && [ ! -e "$2" ] ;;
    folder) [ -d "$2" ] && [ ! -L "$2" ] ;;
    hardlink) [ "$(cat "$3")" = "isi berkas lain" ] && [ "$2" -ef "$3" ] ;;
  esac
}

for kind in fifo dangling folder hardlink; do
  for ((r = 1; r <= rounds; r++)); do
    d="$work/$kind$r"
    mkdir "$d"
    cp -R "$work/O" "$d/F"
    rm -f "$d/F/.ciprik.lock"
    plant "$kind" "$d/F/.ciprik.lock" "$d/other"
    timeout 120 "$helper" copy "$work/A" "$d/F" 2>"$d/errA" &
    pa=$!
    timeout 120 "$helper" copy "$work/B" "$d/F" 2>"$d/errB" &
    pb=$!
    wait $pa; ra=$?
    wait $pb; rb=$?
    [ $ra -eq 4 ] && [ $rb -eq 4 ] || die "$kind, round $r: the saves ended with $ra and $rb, not both refused"
    same_as "$d/F" "$work/O" || die "$kind, round $r: F no longer holds O whole"
    still_planted "$kind" "$d/F/.ciprik.lock" "$d/other" || die "$kind, round $r: the planted entry was changed"
    left=$(cd "$d/F" && ls -A | grep -vx '.ciprik.lock' | sort | tr '\n' ' ')
    want=$(for f in $files; do echo "$f"; done | sort | tr '\n' ' ')
    [ "$left" = "$want" ] || die "$kind, round $r: F holds $left"
    rm -rf "$d"
  done
done
echo "planted entries: fifo, dangling, folder, hardlink, $rounds rounds each: every save refused"

# A lock held by a process that never lets go; the wait is measured from the moment it holds it.
mkdir "$work/held"
cp -R "$work/O" "$work/held/F"
cp -R "$work/O" "$work/held/G"
cd "$work/held" || die "no work folder"
# One process holds the lock and says so; it is the one that is ended afterwards.
sh -c 'exec 9>>F/.ciprik.lock && flock 9 && echo holding > holding && exec sleep 600' &
holder=$!
for ((i = 0; i < 600; i++)); do
  [ -s holding ] && break
  sleep 0.1
done
[ -s holding ] || die "the other process never took the lock"
start=$(date +%s)
printf 'G;\nSIMPAN F;\n' | timeout 120 "$ciprik" > save.out 2>&1 &
ps=$!
printf 'F;\n' | timeout 120 "$ciprik" > load.out 2>&1 &
pl=$!
wait $ps; rs=$?
wait $pl; rl=$?
took=$(($(date +%s) - start))
busy="Folder F sedang dipakai sesi lain; coba lagi nanti."
waiting="Menunggu sesi lain selesai menyimpan..."
[ $rs -eq 0 ] || die "the piped save ended with status $rs: $(tail -c 300 save.out)"
[ $rl -eq 0 ] || die "the piped load ended with status $rl: $(tail -c 300 load.out)"
grep -qxF "$busy" save.out || die "the piped save did not say that F is in use: $(tail -c 300 save.out)"
grep -qxF "$busy" load.out || die "the piped load did not say that F is in use: $(tail -c 300 load.out)"
grep -qxF "$waiting" save.out || die "the piped save did not say that it waits: $(tail -c 300 save.out)"
grep -qxF "$waiting" load.out || die "the piped load did not say that it waits: $(tail -c 300 load.out)"
grep -q "Penyimpanan telah berhasil" save.out && die "the piped save claims success"
# The wait's bound is ten seconds; the rest is room for a loaded machine.
[ "$took" -ge 10 ] || die "the piped save and load gave up after ${took}s, before the wait's bound"
[ "$took" -le 40 ] || die "the piped save and load waited ${took}s, far past the wait's bound"
same_as F "$work/O" || die "F changed while another process held its lock"
echo "held lock: the piped save and the piped start-up load gave up after ${took}s"
exit 0
