#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what .clang-format makes of it. Run the
# machine's clang-format with -i on a file to fix it. Skipped (77) where clang-format is absent.
set -euo pipefail
root="$1"
command -v clang-format >/dev/null 2>&1 || { echo "clang-format not found: skipped"; exit 77; }
cd "$root"
mapfile -t files < <(find src tests bench fuzz tools -name '*.cpp' -o -name '*.hpp' | sort)
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted"
