#!/bin/sh
# Compares the walker with its bare list-and-stat floor and with du, gdu and
# ncdu on the benchmark tree (warm cache), then records peak memory and the
# scaling over thread counts. The figures go into docs/benchmarks.md by hand.
#
# usage: bench/comparer.sh BUILD_DIR [TREE]
#   BUILD_DIR  a native build holding bench/bench_scan and bench/liste_nue
#   TREE       default /tmp/tolvex-bench, made by creer_arbre.py when missing
set -eu
ici=$(dirname "$0")
construction=$1
arbre=${2:-/tmp/tolvex-bench}
b=$construction/bench
[ -d "$arbre" ] || python3 "$ici/creer_arbre.py" "$arbre"
coeurs=$(nproc)

charge() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"; }
tableau=$(mktemp)
trap 'rm -f "$tableau"' EXIT
# hyperfine rewrites its export after each command: print it once at the end.
mesurer() {
    hyperfine -N --export-markdown "$tableau" "$@" >/dev/null
    cat "$tableau"
}

echo "## Counts"
charge
ligne=$("$b/bench_scan" "$arbre")
echo "bench_scan (files folders bytes unreadable s): $ligne"
echo "liste_nue  (files folders bytes unreadable s): $("$b/liste_nue" "$arbre")"
echo "find: files $(find "$arbre" -type f | wc -l), folders below the root $(($(find "$arbre" -type d | wc -l) - 1))"
echo "find -printf %s (file bytes): $(find "$arbre" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }')"
echo "du -sb --apparent-size (files and folders' own sizes): $(du -sb --apparent-size "$arbre" | cut -f1)"
propres=$(find "$arbre" -type d -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }')
echo "find -type d -printf %s (folders' own sizes): $propres"
echo "bench_scan bytes + folders' own sizes: $(echo "$ligne" | awk -v p="$propres" '{ printf "%.0f", $3 + p }')"

echo
echo "## Wall time, warm cache, $coeurs threads"
charge
mesurer -w 3 -r 15 \
    "$b/bench_scan $arbre" \
    "$b/liste_nue $arbre" \
    "du -s --apparent-size $arbre" \
    "gdu -n -p $arbre" \
    "ncdu -o /dev/null $arbre"
charge

echo
echo "## Peak memory (maximum resident set size, KiB; best of 3)"
for c in "$b/bench_scan $arbre" "$b/liste_nue $arbre" "du -s --apparent-size $arbre" \
         "gdu -n -p $arbre" "ncdu -o /dev/null $arbre"; do
    m=$(for i in 1 2 3; do
            /usr/bin/time -v $c 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
        done | sort -n | head -1)
    echo "$m  $c"
done

echo
echo "## Scaling"
charge
fils=1
liste=1
while [ $((fils * 2)) -lt "$coeurs" ]; do fils=$((fils * 2)); liste="$liste,$fils"; done
liste="$liste,$coeurs"
mesurer -w 2 -r 10 -L j "$liste" "$b/bench_scan -j {j} $arbre" "$b/liste_nue -j {j} $arbre"
charge
