#!/usr/bin/env bash
# Render benchmark: labels per second and peak memory rendering to PDF, against the peer
# (glabels-3-batch, 60 × 40 mm with 4 texts and an EAN-13, with and without a picture) in the same run.
# Usage: bench/render/run.sh [build folder] [all]
#   default: the two thermal types at N = 100, 1,000, 10,000 and the peer at N = 100, 1,000;
#   "all":   additionally 1,000 labels of every label type.
# The peer is installed on first use (Debian packages glabels zbar-tools poppler-utils time).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
modo="${2:-}"
peer=/work/shared/peers/glabels
[ -d "$peer" ] || peer="$raiz/../shared/peers/glabels"
saida="$(mktemp -d /tmp/rotulim-bench-render.XXXXXX)"
trap 'rm -rf "$saida"' EXIT
bench="$build/bench/render/bench_render"

echo "type,N,generation_s,total_s,labels_per_s,peak_MB,check_s"
for tipo in "60 x 30 - Com Código Barras" "50 x 30 - 2 Colunas - Com Código Barras"; do
  for n in 100 1000 10000; do
    "$bench" "$tipo" "$n" "$saida/x.pdf" 2>/dev/null
  done
done
"$bench" "60 x 40 - Com Código Barras" 1000 "$saida/x.pdf" --imagem 2>/dev/null | sed 's/^/with picture: /'
# The check before printing against the whole job's time, 1,000 labels (target: under 5 % apart).
for i in 1 2 3; do
  "$bench" "60 x 30 - Com Código Barras" 1000 "$saida/x.pdf" 2>/dev/null | sed 's/^/without check: /'
  "$bench" "60 x 30 - Com Código Barras" 1000 "$saida/x.pdf" --verificar 2>/dev/null | sed 's/^/with check:    /'
done

if [ "$modo" = all ]; then
  while IFS= read -r tipo; do
    "$bench" "$tipo" 1000 "$saida/x.pdf" 2>/dev/null || true
  done < <("$build/bench/amostras/render_samples" --listar 2>/dev/null) | tee "$saida/todos.csv"
  # Per label; the thermal types are the 50 x 30 and 60 x 30 families. Names may hold commas, so the
  # figures are counted from the end of each line.
  awk -F, '{ tipo = $1; for (i = 2; i <= NF - 6; ++i) tipo = tipo "," $i
             ms = $(NF - 3) * 1000 / $(NF - 5)
             if (lento == "" || ms > msLento) { lento = tipo; msLento = ms }
             if (tipo ~ /^(50|60) x 30/ && (rapido == "" || ms < msRapido)) { rapido = tipo; msRapido = ms } }
       END { printf "slowest: %s %.3f ms/label; fastest thermal: %s %.3f ms/label; ratio %.2f\n",
                    lento, msLento, rapido, msRapido, msLento / msRapido }' "$saida/todos.csv"
fi

if [ -d "$peer" ]; then
  if ! command -v glabels-3-batch >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q install --no-install-recommends \
      glabels zbar-tools poppler-utils time >/dev/null
  fi
  echo "peer (glabels-3-batch):"
  (cd "$peer" && RUNS=1 VARIANTS="plain logo" OUT="$saida/peer" ./run.sh 100 1000 2>/dev/null | grep -E "^(plain|logo),|check")
fi
