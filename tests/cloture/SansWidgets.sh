#!/usr/bin/env bash
# Fails, naming the symbols, when a library uses what the widgets library defines.
# Usage: SansWidgets.sh <the widgets library> <library>...
set -euo pipefail

widgets=$1
shift
definis=$(mktemp)
trap 'rm -f "$definis"' EXIT
nm -D --defined-only "$widgets" | awk '$2 != "A" {sub(/@.*/, "", $NF); print $NF}' | LC_ALL=C sort -u >"$definis"
[ -s "$definis" ] || { echo "SansWidgets: no symbol in $widgets" >&2; exit 2; }

statut=0
for bibliotheque in "$@"; do
  utilises=$(nm -D --undefined-only "$bibliotheque" | awk '{sub(/@.*/, "", $NF); print $NF}' | LC_ALL=C sort -u |
             LC_ALL=C join - "$definis" || true)
  if [ -n "$utilises" ]; then
    echo "$(basename "$bibliotheque") uses widgets:"
    echo "$utilises" | c++filt | sed 's/^/  /'
    statut=1
  fi
done
exit $statut
