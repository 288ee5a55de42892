#!/usr/bin/env bash
# Runs every example request examples/<Class>.<Method>.<tag>.json through the
# kovex command (ProgID kovex.<Class>, the method from the file name; a method
# that formats a worksheet saves it to a temporary .xlsx file) and fails when
# a call exits non-zero or prints text that is not JSON.
#
#   scripts/run-examples.sh [KOVEX] [EXAMPLES_DIR]   (defaults: build/kovex, examples)
set -euo pipefail
cd "$(dirname "$0")/.."
kovex=${1:-build/kovex}
dir=${2:-examples}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ran=0
failed=0
for request in "$dir"/*.json; do
  name=$(basename "$request" .json)
  IFS=. read -r class method tag <<<"$name"
  if [ -z "$class" ] || [ -z "$method" ] || [ -z "$tag" ]; then
    echo "FAIL $request: not named <Class>.<Method>.<tag>.json"
    failed=$((failed + 1))
    continue
  fi
  args=(call "kovex.$class" "$method" "$request")
  # A method that takes a worksheet: the class has PassSheet, or an Object parameter.
  if "$kovex" classes "kovex.$class" | jq -e --arg m "$method" \
      '[.methods[] | select(.name == "PassSheet")] + [.methods[] | select(.name == $m) |
        .params[] | select(.type == "Object")] | length > 0' >/dev/null; then
    args+=(--xlsx "$tmp/$name.xlsx")
  fi
  status=0
  "$kovex" "${args[@]}" >"$tmp/out.json" 2>"$tmp/err.txt" || status=$?
  ran=$((ran + 1))
  if [ "$status" -ne 0 ]; then
    echo "FAIL $request: exit status $status"
    head -c 2000 "$tmp/out.json"
    failed=$((failed + 1))
  elif ! jq -e . "$tmp/out.json" >/dev/null 2>&1; then
    echo "FAIL $request: the output is not JSON"
    failed=$((failed + 1))
  else
    echo "ok   $request"
  fi
done
echo "examples: $((ran - failed)) passed, $failed failed"
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
