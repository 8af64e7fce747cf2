#!/usr/bin/env bash
# Builds every benchmark (Release, in build/) and runs it on the generated farms, which are kept in
# build/bench-herden/ between runs (the first run generates them, later runs copy them), then
# prints one table: figure, value, unit, limit, value / limit. A figure "X" gets the limit of the
# line "X_limit"; figures without a limit are listed with an empty limit.
#
#   bash scripts/bench.sh [NAME ...]     e.g. bash scripts/bench.sh hauptliste neuberechnung
#
# The outputs of each program stay in build/bench-ausgabe/NAME.txt. The main list also runs on the
# 20,000-sow farm (MIT_20000=1), whose figures have limits of their own: its first generation takes
# about 7 minutes and 1.8 GB in build/bench-herden/, each later run about 2 minutes more. Other
# stress options (bench_neuberechnung --stress) are not used here.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
fi

if [ $# -gt 0 ]; then
  namen=("$@")
else
  namen=()
  for f in bench/*.cpp; do
    n=$(basename "$f" .cpp)
    [ "$n" = herde ] && continue  # the farm generator itself, no benchmark
    namen+=("$n")
  done
fi
ziele=(bench_herde)
for n in "${namen[@]}"; do ziele+=("bench_$n"); done
cmake --build build -j"$(nproc)" --target "${ziele[@]}" || exit 1

export EBRIX_BENCH_HERDEN="$PWD/build/bench-herden"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
unset MIT_20000 NUR_KLEIN
ausgabe=build/bench-ausgabe
mkdir -p "$EBRIX_BENCH_HERDEN" "$ausgabe"

fehler=0
for n in "${namen[@]}"; do
  printf '%-28s' "bench_$n" >&2
  start=$(date +%s)
  if [ "$n" = hauptliste ]; then
    MIT_20000=1 ./build/"bench_$n" >"$ausgabe/$n.txt" 2>"$ausgabe/$n.err"
  else
    ./build/"bench_$n" >"$ausgabe/$n.txt" 2>"$ausgabe/$n.err"
  fi
  rc=$?
  dauer=$(( $(date +%s) - start ))
  if [ $rc -eq 0 ]; then
    printf ' %4d s\n' "$dauer" >&2
  else
    printf ' %4d s  failed (exit %d), see %s\n' "$dauer" "$rc" "$ausgabe/$n.err" >&2
    fehler=1
  fi
done

# One line per figure "name: value unit ...", in the order the programs printed them.
for n in "${namen[@]}"; do cat "$ausgabe/$n.txt"; done | awk '
  /^[A-Za-z0-9_.+-]+: -?[0-9.]+([eE][-+]?[0-9]+)?( |$)/ {
    name = substr($1, 1, length($1) - 1)
    wert = $2; einheit = ($3 ~ /^\(/) ? "" : $3
    if (name ~ /_limit$/) { grenze[substr(name, 1, length(name) - 6)] = wert; next }
    if (!(name in gesehen)) { reihe[++anzahl] = name; gesehen[name] = 1 }
    werte[name] = wert; einheiten[name] = einheit
  }
  END {
    printf "%-78s %12s %-5s %10s %8s\n", "figure", "value", "unit", "limit", "ratio"
    for (i = 1; i <= anzahl; ++i) {
      name = reihe[i]
      if (name in grenze && grenze[name] + 0 != 0)
        printf "%-78s %12s %-5s %10s %8.2f%s\n", name, werte[name], einheiten[name], grenze[name],
               werte[name] / grenze[name], (werte[name] > grenze[name] + 0 ? "  OVER" : "")
      else
        printf "%-78s %12s %-5s %10s %8s\n", name, werte[name], einheiten[name], "", ""
    }
  }'
exit $fehler
