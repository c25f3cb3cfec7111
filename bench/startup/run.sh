#!/usr/bin/env bash
# Start-up benchmark: the demo database, embedded engine; N runs (default 11) in fresh processes of each
# case, taken in turns in the same run: no shop models, then 50 shop models beside the 18 of the program.
# Medians in milliseconds. Usage: bench/startup/run.sh [build folder] [runs]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
runs="${2:-11}"
pasta="$(mktemp -d /tmp/rotulim-bench-startup.XXXXXX)"
trap 'rm -rf "$pasta"' EXIT
mkdir -p "$pasta/config/rotulim" "$pasta/sem-modelos"
"$build/tools/rotulim-db/rotulim-db" demo "$pasta/rotulim.fdb" >/dev/null
printf '[ROTULIM]\nPATH_BASE=%s\nPATH=\nCONEXAO=Local\n' "$pasta/rotulim.fdb" >"$pasta/config/rotulim/rotulim.ini"
QT_QPA_PLATFORM=offscreen "$build/bench/startup/bench_startup" --modelos "$pasta/com-modelos/rotulim/modelos" 50
rodar() {
  XDG_CONFIG_HOME="$pasta/config" XDG_DATA_HOME="$1" QT_QPA_PLATFORM=offscreen \
    "$build/bench/startup/bench_startup" 2>/dev/null
}
sem=()
com=()
for _ in $(seq 1 "$runs"); do
  sem+=("$(rodar "$pasta/sem-modelos")")
  com+=("$(rodar "$pasta/com-modelos")")
done
mediana() { printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"; }
echo "sem modelos da loja:   ${sem[*]}"
echo "50 modelos da loja:    ${com[*]}"
echo "median: $(mediana "${sem[@]}") ms sem, $(mediana "${com[@]}") ms com 50 modelos"
