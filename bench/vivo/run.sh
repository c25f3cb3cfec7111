#!/usr/bin/env bash
# Label view benchmark: redraw time of the view on "Detalhes" for every label type at screen resolution
# (target: median under 16 ms, worst under 50 ms).
# Usage: bench/vivo/run.sh [build folder] [redraws per type]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
"$build/bench/vivo/bench_vivo" "${2:-60}" 2>/dev/null
