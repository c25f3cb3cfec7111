#!/usr/bin/env bash
# Batch benchmark: N label records of 50 labels each (ten sizes of five units, so ten new numbers per
# record) through "rotulim-etiquetas --ref ... --pdf", as a shop's script would run it. Every run starts
# from a fresh copy of the database (forced writes, like a real one), so every run issues its numbers.
# Timed with /usr/bin/time -v: wall clock and peak resident memory of the whole program. The PDF is
# checked: one page per label, the barcodes of the first and last pages read with zbarimg.
# Variants: "plain" (no picture), "imagem" (each record with its own 64 x 64 picture) and "camera" (each
# record with a 4000 x 3000 JPEG, as a phone's camera takes them; the PDF's size is reported too).
#
# Then, with PEER=1, the peer: glabels-3-batch merging CSV rows into the same 60 x 40 mm label, through
# the harness in ../shared/peers/glabels (RUNS=1, plain variant; PEER_N labels, default 1000 2000: its
# memory grows past what these machines have well before 10,000).
#
# Usage: [RUNS=3] [NS="50 100 200 400"] [VARIANTS="plain imagem"] [PEER=1] bench/lote/run.sh [build folder]
# Needs: apt-get install time poppler-utils zbar-tools (and glabels for the peer).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$raiz/build}"
RUNS=${RUNS:-3}
NS=${NS:-"50 100 200 400"}
VARIANTS=${VARIANTS:-"plain imagem"}
comando="$build/src/rotulim-etiquetas"
banco="$build/bench/lote/bench_lote_banco"
saida="$(mktemp -d /tmp/rotulim-bench-lote.XXXXXX)"
trap 'rm -rf "$saida"' EXIT

mkdir -p "$saida/config/rotulim"
printf '[ROTULIM]\nPATH_BASE=%s\nPATH=\nCONEXAO=Local\n' "$saida/run.fdb" >"$saida/config/rotulim/rotulim.ini"
printf '[CREDENCIAIS]\nSENHA_BANCO=\nCHAVE_APLICACAO=bench\n' >"$saida/config/rotulim/credentials.ini"
chmod 600 "$saida/config/rotulim/credentials.ini"

echo "variant,records,labels,numbers,run,wall_s,user_s,sys_s,maxrss_MB,pages,check,pdf_MB"
for variante in $VARIANTS; do
  for n in $NS; do
    opcao=(); [ "$variante" != plain ] && opcao=(--"$variante")
    rm -f "$saida/modelo.fdb"
    "$banco" "$saida/modelo.fdb" "$n" "${opcao[@]}" >/dev/null
    refs=(); for i in $(seq 1 "$n"); do refs+=(--ref "$(printf 'R%04d' "$i")"); done
    for r in $(seq 1 "$RUNS"); do
      cp "$saida/modelo.fdb" "$saida/run.fdb"
      rm -f "$saida/x.pdf"
      XDG_CONFIG_HOME="$saida/config" /usr/bin/time -v -o "$saida/time.txt" \
        "$comando" "${refs[@]}" --pdf "$saida/x.pdf" --json >"$saida/resumo.json"
      wall=$(awk -F': ' '/Elapsed \(wall clock\)/{print $2}' "$saida/time.txt" | awk -F: '{ if (NF==3) print $1*3600+$2*60+$3; else print $1*60+$2 }')
      usr=$(awk -F': ' '/User time/{print $2}' "$saida/time.txt")
      sys=$(awk -F': ' '/System time/{print $2}' "$saida/time.txt")
      rss=$(awk -F': ' '/Maximum resident/{printf "%.0f", $2/1024}' "$saida/time.txt")
      paginas=$(pdfinfo "$saida/x.pdf" | awk '/^Pages:/{print $2}')
      numeros=$(sed -n 's/.*"numerosEmitidos":\([0-9]*\).*/\1/p' "$saida/resumo.json")
      rm -f "$saida"/p-*.png
      pdftoppm -r 300 -png -f 1 -l 1 "$saida/x.pdf" "$saida/p-a"
      pdftoppm -r 300 -png -f "$paginas" -l "$paginas" "$saida/x.pdf" "$saida/p-z"
      primeiro=$(zbarimg -q --raw "$saida"/p-a*.png 2>/dev/null | head -1)
      ultimo=$(zbarimg -q --raw "$saida"/p-z*.png 2>/dev/null | head -1)
      ok=FAIL
      [ "$paginas" = $((n * 50)) ] && [ "$numeros" = $((n * 10)) ] && [ ${#primeiro} = 13 ] && [ ${#ultimo} = 13 ] \
        && [ "$primeiro" != "$ultimo" ] && ok=OK
      mb=$(stat -c %s "$saida/x.pdf" | awk '{printf "%.1f", $1/1048576}')
      echo "$variante,$n,$((n * 50)),$numeros,$r,$wall,$usr,$sys,$rss,$paginas,$ok,$mb"
    done
  done
done

if [ "${PEER:-}" = 1 ]; then
  par="$raiz/../shared/peers/glabels"
  copia="$saida/peer"
  cp -r "$par" "$copia"
  # shellcheck disable=SC2086
  (cd "$copia" && RUNS=1 VARIANTS=plain OUT="$copia/out" ./run.sh ${PEER_N:-1000 2000})
fi
