#!/usr/bin/env bash
# Start-up benchmark: the demo database, embedded engine; N runs (default 11) in fresh processes of each
# case, taken in turns in the same run: no shop models, then 50 shop models beside the 18 of the program.
# With ANTES=<build folder of an earlier version>, that version's start-up (its own demo database, no shop
# models) is a third case of the same run. Medians in milliseconds.
# Usage: [ANTES=build-folder] bench/startup/run.sh [build folder] [runs]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
runs="${2:-11}"
antes="${ANTES:-}"
pasta="$(mktemp -d /tmp/rotulim-bench-startup.XXXXXX)"
trap 'rm -rf "$pasta"' EXIT
banco() { # build folder, name: a demo database and its settings in <pasta>/<name>
  mkdir -p "$pasta/$2/rotulim"
  "$1/tools/rotulim-db/rotulim-db" demo "$pasta/$2.fdb" >/dev/null
  printf '[ROTULIM]\nPATH_BASE=%s\nPATH=\nCONEXAO=Local\n' "$pasta/$2.fdb" >"$pasta/$2/rotulim/rotulim.ini"
}
banco "$build" config
mkdir -p "$pasta/sem-modelos"
QT_QPA_PLATFORM=offscreen "$build/bench/startup/bench_startup" --modelos "$pasta/com-modelos/rotulim/modelos" 50
[ -z "$antes" ] || banco "$antes" config-antes
rodar() { # build folder, settings, data folder
  XDG_CONFIG_HOME="$pasta/$2" XDG_DATA_HOME="$3" QT_QPA_PLATFORM=offscreen \
    "$1/bench/startup/bench_startup" 2>/dev/null
}
sem=()
com=()
ant=()
for _ in $(seq 1 "$runs"); do
  [ -z "$antes" ] || ant+=("$(rodar "$antes" config-antes "$pasta/sem-modelos")")
  sem+=("$(rodar "$build" config "$pasta/sem-modelos")")
  com+=("$(rodar "$build" config "$pasta/com-modelos")")
done
mediana() { printf '%s\n' "$@" | sort -n | sed -n "$(($# / 2 + 1))p"; }
[ -z "$antes" ] || echo "versão anterior:       ${ant[*]}"
echo "sem modelos da loja:   ${sem[*]}"
echo "50 modelos da loja:    ${com[*]}"
echo "median: $(mediana "${sem[@]}") ms sem, $(mediana "${com[@]}") ms com 50 modelos${antes:+, $(mediana "${ant[@]}") ms na versão anterior}"
