#!/usr/bin/env bash
# Preview benchmark: "Gerar Etiqueta" to the first page on screen and the memory with the window open, for
# 100 to 100,000 labels; then 10,000 labels printed to PDF from the window against the job's own loop; then
# the sheet of the laser type at the highest zoom, scrolled on screen (memory with the window open).
# Usage: bench/preview/run.sh [build folder] [all]   ("all" adds 2,000,000 labels printed to PDF)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
saida="$(mktemp -d /tmp/rotulim-bench-preview.XXXXXX)"
trap 'rm -rf "$saida"' EXIT
bench="$build/bench/preview/bench_preview"
tipo="60 x 30 - Com Código Barras"

echo "type,N,rows_s,first_page_ms,rss_open_MB,print_s,rss_peak_MB,zoom,rss_zoom_MB"
for n in 100 1000 10000 100000; do
  "$bench" "$tipo" "$n" 2>/dev/null
done
"$bench" "$tipo" 10000 --pdf "$saida/x.pdf" 2>/dev/null | sed 's/^/window print: /'
"$bench" "$tipo" 10000 --pdf "$saida/x.pdf" --direto 2>/dev/null | sed 's/^/job loop:     /'
"$bench" "25,4 x 66,7 (laser)" 60 --zoom 10 2>/dev/null | sed 's/^/zoom:         /'
if [ "${2:-}" = all ]; then
  "$bench" "$tipo" 2000000 --pdf "$saida/x.pdf" 2>/dev/null | sed 's/^/window print: /'
fi
