#!/usr/bin/env bash
# Start-up benchmark: the demo database, embedded engine; N runs (default 11) in fresh processes,
# median in milliseconds. Usage: bench/startup/run.sh [build folder] [runs]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
runs="${2:-11}"
pasta="$(mktemp -d /tmp/rotulim-bench-startup.XXXXXX)"
trap 'rm -rf "$pasta"' EXIT
mkdir -p "$pasta/config/rotulim"
"$build/tools/rotulim-db/rotulim-db" demo "$pasta/rotulim.fdb" >/dev/null
printf '[ROTULIM]\nPATH_BASE=%s\nPATH=\nCONEXAO=Local\n' "$pasta/rotulim.fdb" >"$pasta/config/rotulim/rotulim.ini"
tempos=()
for _ in $(seq 1 "$runs"); do
  tempos+=("$(XDG_CONFIG_HOME="$pasta/config" QT_QPA_PLATFORM=offscreen "$build/bench/startup/bench_startup" 2>/dev/null)")
done
ordenados=($(printf '%s\n' "${tempos[@]}" | sort -n))
echo "runs: ${tempos[*]}"
echo "median: ${ordenados[$((runs / 2))]} ms"
