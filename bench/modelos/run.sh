#!/usr/bin/env bash
# Files a shop may put in its models folder, one at a time: the time and the peak memory of the commands
# that read the folder or the file (rotulim-etiquetas --listar-tipos, rotulim-db modelos verificar) and of
# what the main window does with the folder at start (bench_modelos). Each run is ended after 60 s. Prints
# one line a case and program: seconds and peak resident megabytes.
# Not for a sanitizer build (its shadow memory needs more than the address-space limit set here).
# Usage: bench/modelos/run.sh [build folder]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
pasta="$(mktemp -d /tmp/rotulim-bench-modelos.XXXXXX)"
trap 'rm -rf "$pasta"' EXIT
mkdir -p "$pasta/config"

# A valid 40 x 25 roll; each case changes one piece of it.
modelo() { # page, grid (with its comma), elements
  printf '{"formato": 1, "tipos": [{"nome": "Loja"}], "pagina": %s, %s' "$1" "$2"
  printf '"banda": {"x": 0, "y": 0, "largura": 151, "altura": 94}, "elementos": [%s]}\n' "$3"
}
texto='{"nome": "ref", "tipo": "dados", "coluna": "REF", "caixa": {"x": 4, "y": 4, "largura": 100, "altura": 15}, "fonte": {"familia": "Arial", "px": 13}}'
rolo='{"larguraMm": 40, "alturaMm": 25}'
caso() { # name: an empty shop folder for it, its path printed
  mkdir -p "$pasta/$1/rotulim/modelos"
  echo "$pasta/$1/rotulim/modelos"
}
d=$(caso pipe) && mkfifo "$d/fila.json"
d=$(caso dev-zero) && ln -s /dev/zero "$d/zero.json"
d=$(caso 200MB) && truncate -s 200M "$d/grande.json"
d=$(caso 100000-elementos) && modelo "$rolo" "" "$(printf '{"x": 1},%.0s' $(seq 100000))$texto" >"$d/elementos.json"
d=$(caso 80000-vazios) && modelo "$rolo" "" "$(printf '{},%.0s' $(seq 80000))$texto" >"$d/vazios.json"
d=$(caso 5000-ruins) && modelo "$rolo" "" "$(printf '{"nome": 1},%.0s' $(seq 299))$texto" |
  sed "s/\"formato\": 1,/\"formato\": 1, $(printf '"c%d": 0, ' $(seq 5000))/" >"$d/ruins.json"
d=$(caso pagina-1e308) && modelo '{"larguraMm": 1e308, "alturaMm": 25}' "" "$texto" >"$d/pagina.json"
d=$(caso grade-65536) && modelo "$rolo" \
  '"grade": {"colunas": 65536, "larguraCelula": 1, "linhas": 65536, "alturaLinha": 1},' "$texto" >"$d/grade.json"

medir() { # label, command...: seconds and peak MB
  local s kb
  # At most 4 GB of address space: a version that reads a device whole fails instead of taking the machine.
  /usr/bin/time -o "$pasta/tempo" -f '%e %M' bash -c 'ulimit -v 4194304; exec timeout 60 "$@"' _ "${@:2}" \
    >/dev/null 2>&1 || true
  read -r s kb < <(tail -n1 "$pasta/tempo")
  printf '  %-34s %6.2f s %6d MB\n' "$1" "$s" "$((kb / 1024))"
}
for dir in "$pasta"/*/rotulim/modelos; do
  caso="$(basename "$(dirname "$(dirname "$dir")")")"
  echo "$caso:"
  arquivo="$(find "$dir" -mindepth 1 -maxdepth 1 | head -n1)"
  export XDG_CONFIG_HOME="$pasta/config" XDG_DATA_HOME="$(dirname "$(dirname "$dir")")" QT_QPA_PLATFORM=offscreen
  medir "rotulim-etiquetas --listar-tipos" "$build/src/rotulim-etiquetas" --listar-tipos
  medir "rotulim-db modelos verificar" "$build/tools/rotulim-db/rotulim-db" modelos verificar "$arquivo"
  medir "janela (bench_modelos)" "$build/bench/modelos/bench_modelos"
done
