#!/usr/bin/env bash
# Backup and restore of the 100,000-record database of bench/search, against gbak -b and gbak -c on the
# same file; best of three runs each. Usage: bench/backup/run.sh [build folder]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
banco=/tmp/rotulim-bench-100k.fdb
[ -f "$banco" ] || "$build/bench/search/bench_search" "$banco" >/dev/null
pasta="$(mktemp -d /tmp/rotulim-bench-backup.XXXXXX)"
trap 'rm -rf "$pasta"' EXIT
ms() { echo "($(date +%s%N) - $1) / 1000000" | bc; }
melhor() { printf '%s\n' "$@" | sort -n | head -1; }
nosso_b=(); gbak_b=(); nosso_r=(); gbak_r=()
for _ in 1 2 3; do
  rm -f "$pasta"/*.fbk; cp "$banco" "$pasta/alvo.fdb"
  i=$(date +%s%N); "$build/bench/backup/bench_backup" backup "$banco" "$pasta/nosso.fbk" >/dev/null; nosso_b+=("$(ms "$i")")
  i=$(date +%s%N); gbak -b "$banco" "$pasta/gbak.fbk"; gbak_b+=("$(ms "$i")")
  i=$(date +%s%N); "$build/bench/backup/bench_backup" restore "$pasta/nosso.fbk" "$pasta/alvo.fdb" >/dev/null; nosso_r+=("$(ms "$i")")
  rm -f "$pasta/gbak.fdb"
  i=$(date +%s%N); gbak -c "$pasta/gbak.fbk" "$pasta/gbak.fdb"; gbak_r+=("$(ms "$i")")
done
echo "backup:  ours $(melhor "${nosso_b[@]}") ms, gbak -b $(melhor "${gbak_b[@]}") ms"
echo "restore: ours $(melhor "${nosso_r[@]}") ms, gbak -c $(melhor "${gbak_r[@]}") ms"
echo "sizes: $(stat -c %s "$pasta/nosso.fbk") (ours) $(stat -c %s "$pasta/gbak.fbk") (gbak)"
