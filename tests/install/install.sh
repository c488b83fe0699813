#!/usr/bin/env bash
# `cmake --install` into an empty prefix: the program, both manual pages, the README and the
# sample folder, and nothing else (not the test tools' driver). The installed program runs from any folder and
# loads the installed sample, also where it cannot write into it (no lock file then).
set -u
build_dir=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2> /dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }

fail=0
expected="bin/ciprik
share/doc/ciprik/README.md
share/doc/ciprik/contoh/balasan.config
share/doc/ciprik/contoh/draf.config
share/doc/ciprik/contoh/kicauan.config
share/doc/ciprik/contoh/pengguna.config
share/doc/ciprik/contoh/utas.config
share/man/man1/ciprik.1
share/man/man5/ciprik.5"
installed=$(cd "$prefix" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
  echo "installed files (- expected, + installed):"
  diff <(echo "$expected") <(echo "$installed")
  fail=1
fi
[ -x "$prefix/bin/ciprik" ] || { echo "bin/ciprik is not executable"; fail=1; }

version=$(cd / && "$prefix/bin/ciprik" --version) || { echo "--version failed"; fail=1; }
[[ "$version" == "CipRik "* ]] || { echo "--version printed: $version"; fail=1; }

sample="$prefix/share/doc/ciprik/contoh"
session() {
  printf 'MASUK;\nani;\nani123;\nKICAUAN;\nTUTUP_PROGRAM;\n' | (cd / && "$@" "$prefix/bin/ciprik" "$sample")
}
loaded() {
  grep -q "Anda telah berhasil masuk" <<< "$1" && grep -q "Selamat pagi, CipRik!" <<< "$1" &&
    ! grep -q "Pemuatan dibatalkan" <<< "$1"
}
out=$(session)
loaded "$out" || { echo "the installed sample did not load:"; echo "$out" | tail -n 20; fail=1; }

# A read-only copy, as a package installs it: another user's files in a folder nobody may
# write into.
rm -f "$sample/.ciprik.lock"
chmod -R a-w "$sample"
as_other=()
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv > /dev/null; then
    chmod a+rx "$work" "$prefix"
    as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    echo "read-only copy not checked: running as root without setpriv"
    exit $fail
  fi
fi
out=$(session "${as_other[@]}")
loaded "$out" || { echo "the read-only sample did not load:"; echo "$out" | tail -n 20; fail=1; }
[ -e "$sample/.ciprik.lock" ] && { echo "a lock file appeared in the read-only copy"; fail=1; }
exit $fail
