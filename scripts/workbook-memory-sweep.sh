#!/usr/bin/env bash
# Saves a formatted full sheet with `kovex call ... --xlsx` under address-space
# limits from FROM to TO MiB in steps of STEP MiB, and prints what each call
# ended in: the workbook saved, error 7, another error, or a signal (which
# must never happen). Exit status 1 when a call ended in a signal or in
# anything other than a saved workbook or error 7.
#   scripts/workbook-memory-sweep.sh [KOVEX] [RANGE] [FROM] [TO] [STEP]
# defaults: build/kovex, A1:IV2048, 32, 512, 8.
set -uo pipefail
kovex=${1:-build/kovex}
range=${2:-A1:IV2048}
from=${3:-32}
to=${4:-512}
step=${5:-8}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '{"selectedcells": "%s", "inputtext": "x"}' "$range" > "$dir/request.json"
bad=0
for ((mb = from; mb <= to; mb += step)); do
  rm -f "$dir/out.xlsx"
  (ulimit -v $((mb * 1024)); exec "$kovex" call kovex.yTemplate SuperFormat "$dir/request.json" \
      --xlsx "$dir/out.xlsx") > "$dir/response.json" 2>/dev/null
  status=$?
  if ((status > 128)); then
    outcome="signal $((status - 128))"
    bad=1
  elif ((status == 0)) && [ -s "$dir/out.xlsx" ]; then
    outcome="saved"
  elif grep -q '"number": 7,' "$dir/response.json" && [ ! -e "$dir/out.xlsx" ]; then
    outcome="error 7"
  else
    outcome="status $status: $(tr -d '\n' < "$dir/response.json" | head -c 120)"
    bad=1
  fi
  echo "$mb MiB: $outcome"
done
exit $bad
