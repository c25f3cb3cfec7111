#!/usr/bin/env bash
# Label model editor benchmark: the check each edit runs at once and the drawing it schedules, for a copy
# of every built-in model (target: both under 50 ms, so that editing the table stays fluid).
# Usage: bench/editor/run.sh [build folder] [edits per model]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
"$build/bench/editor/bench_editor" "${2:-30}" 2>/dev/null
