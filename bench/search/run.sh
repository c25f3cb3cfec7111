#!/usr/bin/env bash
# Search benchmark and its comparison with isql-fb running the same statement and reading every row.
# Usage: bench/search/run.sh [build folder]   (the 100,000-record database is kept in /tmp for reruns)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
banco=/tmp/rotulim-bench-100k.fdb
"$build/bench/search/bench_search" "$banco"
for condicao in "" "WHERE UPPER(COR) LIKE '%AZUL%'"; do
  sql="SELECT * FROM ETQ $condicao ORDER BY MODELO;"
  inicio=$(date +%s.%N)
  printf 'SET BLOB OFF;\n%s\n' "$sql" | isql-fb -q "$banco" >/dev/null
  fim=$(date +%s.%N)
  echo "isql-fb, all rows, '${condicao:-no condition}': $(echo "($fim - $inicio) * 1000" | bc | cut -d. -f1) ms"
done
