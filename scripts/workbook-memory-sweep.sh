#!/usr/bin/env bash
# Runs `kovex call` under address-space limits and prints what each call
# ended in: done, error 7, another error, or a signal (which must never
# happen). Exit status 1 when a call ended in a signal, printed no answer, or
# ended in anything other than its result or error 7 (with no workbook left).
#
#   scripts/workbook-memory-sweep.sh [KOVEX] [RANGE] [FROM] [TO] [STEP]
# saves a formatted sheet over RANGE with --xlsx under limits from FROM to TO
# MiB in steps of STEP MiB; defaults: build/kovex, A1:IV2048, 32, 512, 8.
#
#   scripts/workbook-memory-sweep.sh --calls [KOVEX] [FROM] [TO] [STEP]
# runs several templates with --xlsx and a life-data analysis of 60,000 rows
# under limits from FROM to TO KiB in steps of STEP KiB, where a call runs
# out of memory while its request is read, while the method runs, while the
# workbook is saved or while the answer is built; defaults: build/kovex,
# 20480, 30720, 256.
set -uo pipefail
calls=0
if [ "${1:-}" = "--calls" ]; then
  calls=1
  shift
fi
kovex=${1:-build/kovex}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
bad=0

# run NAME LIMIT_KIB PROGID METHOD REQUEST [OPTIONS...]: one call under the
# limit, its outcome printed.
run() {
  local name=$1 kib=$2 progid=$3 method=$4 request=$5
  shift 5
  local xlsx=0
  for a in "$@"; do [ "$a" = "--xlsx" ] && xlsx=1; done
  rm -f "$dir/out.xlsx"
  (ulimit -v "$kib"; exec "$kovex" call "$progid" "$method" "$request" "$@") \
    > "$dir/response.json" 2> "$dir/stderr.txt"
  local status=$? outcome
  if ((status > 128)); then
    outcome="signal $((status - 128)): $(head -c 120 "$dir/stderr.txt" | tr '\n' ' ')"
    bad=1
  elif [ "$(head -c 1 "$dir/response.json")" != "{" ] || [ "$(tail -n 1 "$dir/response.json")" != "}" ]; then
    outcome="status $status, no answer: $(head -c 120 "$dir/stderr.txt" | tr '\n' ' ')"
    bad=1
  elif ((status == 0)) && { ((xlsx == 0)) || [ -s "$dir/out.xlsx" ]; }; then
    outcome="done"
  elif grep -q '"number": 7,' "$dir/response.json" && [ ! -e "$dir/out.xlsx" ]; then
    outcome="error 7"
  else
    outcome="status $status: $(tr -d '\n' < "$dir/response.json" | head -c 120)"
    bad=1
  fi
  echo "$name $kib KiB: $outcome"
}

if ((calls == 0)); then
  range=${2:-A1:IV2048}
  from=${3:-32}
  to=${4:-512}
  step=${5:-8}
  printf '{"selectedcells": "%s", "inputtext": "x"}' "$range" > "$dir/request.json"
  for ((mb = from; mb <= to; mb += step)); do
    run SuperFormat $((mb * 1024)) kovex.yTemplate SuperFormat "$dir/request.json" \
      --xlsx "$dir/out.xlsx"
  done
  exit $bad
fi

from=${2:-20480}
to=${3:-30720}
step=${4:-256}
echo '{"NP": 120}' > "$dir/pairwise120.json"
echo '{"NP": 200}' > "$dir/pairwise200.json"
echo '{"NC": 30, "nr": 40, "roomD": true, "roomE": true, "roomF": true}' > "$dir/qfd.json"
echo '{"NC": 100, "nr": 200}' > "$dir/cnem.json"
echo '{"NC": 10, "nr": 30}' > "$dir/pugh.json"
echo '{"NP": 40}' > "$dir/pairwise40.json"
echo '{"selectedcells": "A1:IV512", "inputtext": "x"}' > "$dir/superformat.json"
# Exact and right-censored times of 60,000 units, a Weibull fit with every
# table: the request is read, decoded and fitted within the limits swept.
awk -v n=60000 'BEGIN {
  srand(7)
  for (i = 1; i <= n; i++) t[i] = int(-log(rand()) * 100) + 1
  printf "{\"SA0\": ["
  for (i = 1; i <= n; i++) printf "%s%d", (i > 1 ? "," : ""), t[i]
  printf "], \"EA0\": ["
  for (i = 1; i <= n; i++) printf "%s%s", (i > 1 ? "," : ""), (i % 4 == 0 ? "1e+99" : t[i])
  printf "], \"FA0\": ["
  for (i = 1; i <= n; i++) printf "%s1", (i > 1 ? "," : "")
  printf "], \"dist\": \"Weibull\", \"pMtd\": \"Kaplan-Meier\", \"estimate\": \"Maximum likelihood\", "
  printf "\"Percent\": [10, 50, 90], \"times\": [12, 24, 36], \"hold\": [1e+99, 1e+99], "
  printf "\"BPercMTTF\": true, \"BCalPara\": true, \"BEstPara\": true, \"BCalTimes\": true, "
  printf "\"CLevel\": 0.95}\n"
}' > "$dir/life.json"
for ((kib = from; kib <= to; kib += step)); do
  run drawPairwise-40 "$kib" kovex.yTemplate drawPairwise "$dir/pairwise40.json" --xlsx "$dir/out.xlsx"
  run drawPairwise-120 "$kib" kovex.yTemplate drawPairwise "$dir/pairwise120.json" --xlsx "$dir/out.xlsx"
  run drawPairwise-200 "$kib" kovex.yTemplate drawPairwise "$dir/pairwise200.json" --xlsx "$dir/out.xlsx"
  run drawQFD "$kib" kovex.yTemplate drawQFD "$dir/qfd.json" --xlsx "$dir/out.xlsx"
  run drawCNEM "$kib" kovex.yTemplate drawCNEM "$dir/cnem.json" --xlsx "$dir/out.xlsx"
  run drawPugh "$kib" kovex.yTemplate drawPugh "$dir/pugh.json" --xlsx "$dir/out.xlsx"
  run SuperFormat "$kib" kovex.yTemplate SuperFormat "$dir/superformat.json" --xlsx "$dir/out.xlsx"
  run ParaAnalysis "$kib" kovex.yReliability ParaAnalysis "$dir/life.json" --max-request 8M
done
exit $bad
