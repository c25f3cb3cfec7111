#!/usr/bin/env bash
# Network benchmark: rotulim-etiquetas against a database on the Firebird server, through bench_rede, a
# relay that holds each direction back by DELAY_MS (25 ms: a 50 ms round trip, a shop's server in another
# town). Timed from outside, as the whole command; the relay counts round trips and bytes.
# Cases (each from a fresh copy of the database made by ../lote's bench_lote_banco, 60 x 40 with barcode):
#   53-new     one record, one label of each of the 53 sizes, every number new
#   53-known   the same command again: every number known
#   lote-N     the N records of the database in one command (10 sizes of 5 labels each: 10 numbers each)
#   janela     "Gerar Etiqueta" of the window for one record of 53 new sizes: the window's generation code
#              (the numbers, the layout, the job and the preview's first page) on an open connection,
#              by bench_rede_janela, timed from the click (wall_s) with the round trips of the click
#   janela-real the same click in the real main window (offscreen), the record found on the list and
#              opened as the user does, by bench_rede_janela_real: from the click to the preview on
#              screen with its first page drawn
# Needs the server of the test run (ROTULIM_TEST_FB_SERVER, ROTULIM_TEST_FB_PASSWORD) and a free PORT.
# SYSDBA's password reaches the window benches in their environment (ROTULIM_TEST_FB_PASSWORD, as the tests
# get it), never on a command line, and the computer's credentials.ini is this user's alone from its
# first byte. The work folder is this user's: the server's user may pass through it to the database,
# nobody else may list it or put a file of their own in it.
#
# Usage: [DELAY_MS=25] [PORT=3099] [N=200] [RUNS=1] [CASES="53-new 53-known lote janela janela-real"] bench/rede/run.sh [build folder]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
DELAY_MS=${DELAY_MS:-25}
PORT=${PORT:-3099}
N=${N:-200}
RUNS=${RUNS:-1}
CASES=${CASES:-"53-new 53-known lote janela janela-real"}
servidor="${ROTULIM_TEST_FB_SERVER:-127.0.0.1/3055}"
export ROTULIM_TEST_FB_PASSWORD="${ROTULIM_TEST_FB_PASSWORD:?the SYSDBA password of the test server}"
comando="$build/src/rotulim-etiquetas"
banco="${BANCO_BENCH:-$build/bench/lote/bench_lote_banco}"
rele="${RELE:-$build/bench/rede/bench_rede}"
janela="${JANELA:-$build/bench/rede/bench_rede_janela}"
janela_real="${JANELA_REAL:-$build/bench/rede/bench_rede_janela_real}"
saida="$(mktemp -d /tmp/rotulim-bench-rede.XXXXXX)"
if chgrp firebird "$saida" 2>/dev/null; then chmod 710 "$saida"; else chmod 711 "$saida"; fi
rele_pid=
trap '[ -n "$rele_pid" ] && kill "$rele_pid" 2>/dev/null; rm -rf "$saida"' EXIT

"$rele" "$PORT" "${servidor%/*}:${servidor#*/}" "$DELAY_MS" "$saida/totais" &
rele_pid=$!
for _ in $(seq 50); do [ -s "$saida/totais" ] && break; sleep 0.1; done

mkdir -p "$saida/config/rotulim"
printf '[ROTULIM]\nPATH_BASE=127.0.0.1/%s:%s\nPATH=\nCONEXAO=Servidor\n' "$PORT" "$saida/run.fdb" \
  >"$saida/config/rotulim/rotulim.ini"
(umask 077 && printf '[CREDENCIAIS]\nSENHA_BANCO=%s\nCHAVE_APLICACAO=bench\n' "$ROTULIM_TEST_FB_PASSWORD" \
  >"$saida/config/rotulim/credentials.ini")

"$banco" "$saida/modelo.fdb" "$N" >/dev/null
todos=""
for t in $(seq 20 50) P M G GG G1 G2 G3 G4 G5 G6 33/34 34/35 35/36 36/37 37/38 38/39 39/40 40/41 41/42 42/43 43/44 U; do
  todos="$todos${todos:+,}$t=1"
done

novo_banco() {
  cp "$saida/modelo.fdb" "$saida/run.fdb"
  chown firebird:firebird "$saida/run.fdb" 2>/dev/null || chmod 666 "$saida/run.fdb"
}

# Runs "$@" and prints wall seconds, round trips, bytes each way, connections.
medir() {
  local antes depois conexoes inicio fim
  antes=$(cat "$saida/totais")
  conexoes=$(awk '{print $4}' <<<"$antes")
  inicio=$(date +%s.%N)
  XDG_CONFIG_HOME="$saida/config" "$@" >"$saida/out.txt" 2>"$saida/err.txt" || {
    echo "falhou: $*" >&2
    cat "$saida/err.txt" >&2
    return 1
  }
  fim=$(date +%s.%N)
  # The relay adds a connection's figures once both of its directions are drained.
  for _ in $(seq 100); do
    [ "$(awk '{print $4}' "$saida/totais")" -gt "$conexoes" ] && break
    sleep 0.05
  done
  sleep 0.2
  depois=$(cat "$saida/totais")
  read -r a1 a2 a3 a4 <<<"$antes"
  read -r d1 d2 d3 d4 <<<"$depois"
  printf '%.2f,%d,%d,%d,%d' "$(echo "$fim - $inicio" | bc)" $((d1 - a1)) $((d2 - a2)) $((d3 - a3)) $((d4 - a4))
}

echo "case,run,wall_s,round_trips,bytes_to_server,bytes_to_client,connections,numbers"
for caso in $CASES; do
  for r in $(seq 1 "$RUNS"); do
    case "$caso" in
    53-new)
      novo_banco
      linha=$(medir "$comando" --ref R0001 --quantidades "$todos" --pdf "$saida/x.pdf" --json)
      ;;
    53-known)
      novo_banco
      XDG_CONFIG_HOME="$saida/config" "$comando" --ref R0001 --quantidades "$todos" --pdf "$saida/x.pdf" >/dev/null
      sleep 0.5
      linha=$(medir "$comando" --ref R0001 --quantidades "$todos" --pdf "$saida/x.pdf" --json)
      ;;
    lote)
      novo_banco
      refs=(); for i in $(seq 1 "$N"); do refs+=(--ref "$(printf 'R%04d' "$i")"); done
      linha=$(medir "$comando" "${refs[@]}" --pdf "$saida/x.pdf" --json)
      caso="lote-$N"
      ;;
    janela)
      # Its own relay, the same delay: it times the click alone and counts its round trips.
      novo_banco
      XDG_CONFIG_HOME="$saida/config" "$janela" "$servidor" "$saida/run.fdb" R0001 "$DELAY_MS" \
        >"$saida/out.txt"
      linha=$(sed -n 's/clique_ms=\([0-9]*\) idas_e_voltas=\([0-9]*\).*/\1,\2/p' "$saida/out.txt" |
        awk -F, '{printf "%.2f,%d,,,", $1/1000, $2}')
      ;;
    janela-real)
      novo_banco
      "$janela_real" "$servidor" "$saida/run.fdb" R0001 "$DELAY_MS" >"$saida/out.txt" 2>"$saida/err.txt"
      linha=$(sed -n 's/clique_ms=\([0-9]*\) idas_e_voltas=\([0-9]*\).*/\1,\2/p' "$saida/out.txt" |
        awk -F, '{printf "%.2f,%d,,,", $1/1000, $2}')
      ;;
    esac
    numeros=$(sed -n 's/.*"numerosEmitidos":\([0-9]*\).*/\1/p' "$saida/out.txt")
    echo "$caso,$r,$linha,${numeros:-}"
  done
done
