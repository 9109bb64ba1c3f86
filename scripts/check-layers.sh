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

# Every arrow between the subsystems' folders runs one way: no folder of src/
# includes, directly or through others, a folder that includes it.
declare -A uses
while IFS= read -r edge; do
  from=${edge%% *}
  to=${edge##* }
  [ "$from" = "$to" ] && continue
  case " ${uses[$from]:-} " in *" $to "*) ;; *) uses[$from]="${uses[$from]:-} $to" ;; esac
done < <(git grep -oE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' -- 'src/*/**' 2>/dev/null |
  sed -E 's|^src/([a-z]+)/[^:]*:.*"([a-z]+)/$|\1 \2|' || true)

reaches() { # reaches FROM TO: whether FROM includes TO, directly or not
  local -A seen=()
  local todo=("$1") next f
  while [ ${#todo[@]} -gt 0 ]; do
    f=${todo[-1]}
    unset 'todo[-1]'
    for next in ${uses[$f]:-}; do
      [ "$next" = "$2" ] && return 0
      [ -n "${seen[$next]:-}" ] && continue
      seen[$next]=1
      todo+=("$next")
    done
  done
  return 1
}

loops=""
for from in "${!uses[@]}"; do
  for to in ${uses[$from]}; do
    if reaches "$to" "$from"; then
      loops+="  src/$from includes src/$to, which includes src/$from"$'\n'
    fi
  done
done
if [ -n "$loops" ]; then
  echo "Includes run both ways between subsystem folders:" >&2
  printf '%s' "$loops" >&2
  exit 1
fi
echo "Layers: every include between subsystem folders runs one way."
