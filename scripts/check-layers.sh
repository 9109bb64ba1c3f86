#!/usr/bin/env bash
# The layers must show in the tree: outside a qt/ folder (and but for
# src/main.cpp), no file of src/ or tests/ includes a Qt header or a header of
# a qt/ folder. Checked on the sources, before the compiler sees them.
set -euo pipefail
cd "$(dirname "$0")/.."

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*(<Q[A-Za-z]*(/[A-Za-z]*)?>|<Qt[A-Za-z]*/|"[^"]*qt/[^"]*")'
offenders=$(git grep -nE "$pattern" -- 'src/**' 'tests/**' \
  ':(exclude)src/**/qt/**' ':(exclude)tests/**/qt/**' ':(exclude)src/main.cpp' || true)

if [ -n "$offenders" ]; then
  echo "Qt code outside a qt/ folder:" >&2
  echo "$offenders" >&2
  exit 1
fi
echo "Layers: no Qt outside the qt/ folders."
