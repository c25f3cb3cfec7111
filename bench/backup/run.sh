#!/usr/bin/env bash
# Backup and restore of the 100,000-record database of bench/search, against gbak on the same files:
# backup against gbak -b; restore over an existing database against gbak -rep (in place) and against
# gbak -c into a new file moved over the old one when complete (the way our restore keeps the database),
# both verbose; the page cache is flushed before each run. Medians of seven runs.
# Usage: bench/backup/run.sh [build folder]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
banco=/tmp/rotulim-bench-100k.fdb
[ -f "$banco" ] || "$build/bench/search/bench_search" "$banco" >/dev/null
pasta="$(mktemp -d /tmp/rotulim-bench-backup.XXXXXX)"
trap 'rm -rf "$pasta"' EXIT
ms() { echo "($(date +%s%N) - $1) / 1000000" | bc; }
mediana() { printf '%s\n' "$@" | sort -n | sed -n 4p; }
nosso_b=(); gbak_b=(); nosso_r=(); gbak_r=(); gbak_s=()
nosso_backup() { sync; local i; i=$(date +%s%N); "$build/bench/backup/bench_backup" backup "$banco" "$pasta/nosso.fbk" >/dev/null; nosso_b+=("$(ms "$i")"); }
gbak_backup() { sync; local i; i=$(date +%s%N); gbak -b -v "$banco" "$pasta/gbak.fbk" >/dev/null; gbak_b+=("$(ms "$i")"); }
nosso_restore() { cp "$banco" "$pasta/nosso.fdb"; sync; local i; i=$(date +%s%N); "$build/bench/backup/bench_backup" restore "$pasta/nosso.fbk" "$pasta/nosso.fdb" >/dev/null; nosso_r+=("$(ms "$i")"); }
gbak_restore() { cp "$banco" "$pasta/gbak.fdb"; sync; local i; i=$(date +%s%N); gbak -rep -v "$pasta/gbak.fbk" "$pasta/gbak.fdb" >/dev/null; gbak_r+=("$(ms "$i")"); }
# gbak doing what our restore does: a new file beside the database, moved over it when complete.
gbak_seguro() { cp "$banco" "$pasta/gbak.fdb"; rm -f "$pasta/lado.fdb"; sync; local i; i=$(date +%s%N); gbak -c -v "$pasta/gbak.fbk" "$pasta/lado.fdb" >/dev/null; mv "$pasta/lado.fdb" "$pasta/gbak.fdb"; gbak_s+=("$(ms "$i")"); }
for vez in 1 2 3 4 5 6 7; do
  rm -f "$pasta"/*.fbk
  # Which goes first alternates, so neither always meets the page cache the other left.
  if [ $((vez % 2)) -eq 1 ]; then nosso_backup; gbak_backup; nosso_restore; gbak_restore; gbak_seguro
  else gbak_backup; nosso_backup; gbak_seguro; gbak_restore; nosso_restore; fi
done
echo "backup:  ours $(mediana "${nosso_b[@]}") ms, gbak -b $(mediana "${gbak_b[@]}") ms"
echo "restore: ours $(mediana "${nosso_r[@]}") ms, gbak -rep (in place) $(mediana "${gbak_r[@]}") ms, gbak -c beside + mv $(mediana "${gbak_s[@]}") ms"
echo "sizes: $(stat -c %s "$pasta/nosso.fbk") (ours) $(stat -c %s "$pasta/gbak.fbk") (gbak)"
