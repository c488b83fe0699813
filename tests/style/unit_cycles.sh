#!/usr/bin/env bash
# Fails when two units of src/ use each other, directly or through other units: every arrow
# between units must point one way. A unit is a .hpp/.cpp pair; unit A uses unit B when a file
# of A includes B's header. The header that declares the globals is left out, since it names the
# types of every subsystem. With --graph, prints each unit and the units it uses.
set -euo pipefail
root="$1"
mode="${2:-}"
cd "$root/src"
find . -name '*.cpp' -o -name '*.hpp' | sed 's|^\./||' | sort | while read -r file; do
    unit="${file%.*}"
    sed -n 's|^#include "\(.*\)\.hpp".*|\1|p' "$file" | while read -r used; do
        [ "$used" = "$unit" ] && continue
        echo "$unit $used"
    done
done | sort -u | awk -v mode="$mode" -v globals="state/globalvar" '
    $1 != globals && $2 != globals {
        if (!($1 SUBSEP $2 in edge)) { edge[$1, $2] = 1; out[$1] = out[$1] " " $2 }
        units[$1] = 1; units[$2] = 1
    }
    # Depth-first search; a unit met again while still on the path closes a circle.
    function visit(u,    n, list, i, v, k, path) {
        state[u] = 1; stack[++depth] = u
        n = split(out[u], list, " ")
        for (i = 1; i <= n; i++) {
            v = list[i]
            if (state[v] == 1) {
                path = v
                for (k = depth; k >= 1 && stack[k] != v; k--) path = stack[k] " -> " path
                print "circle: " v " -> " path
                circles++
            } else if (state[v] == 0) {
                visit(v)
            }
        }
        depth--; state[u] = 2
    }
    END {
        if (mode == "--graph") {
            for (u in units) if (out[u] != "") print u ":" out[u] | "sort"
            close("sort")
        }
        for (u in units) state[u] = 0
        for (u in units) if (state[u] == 0) visit(u)
        if (circles > 0) exit 1
        print "no circles between units"
    }'
