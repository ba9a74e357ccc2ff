#!/usr/bin/env bash
# Builds every tests/fuzz/fuzz_<unit>_*.cpp (or only the targets named as
# arguments) with libFuzzer against the sources its unit needs and runs it
# for a short, bounded time.
#
# clang cannot convert narrow literals to Windows-1251 the way GCC's
# -fexec-charset does, so the libraries' sources (and the targets, which
# share their literals) are first recoded into the build tree; clang then
# keeps the Windows-1251 bytes of the literals as they stand.  The program's
# sources are built without that conversion, so they are copied as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
out=build-fuzz

# What the targets of each unit (the second word of fuzz_<unit>_*.cpp) link:
# sources of the recoded tree, and pkg-config packages.  A library's unit is
# its own folder; a folder of the program links only the files it fuzzes and
# what they need.
declare -A unit_sources=(
  [solver]="solver/*.cpp"
  [base]="base/*.cpp"
  [draw]="draw/*.cpp"
  [textbase]="base/*.cpp app/textbase/textform.cpp app/textbase/base_view.cpp
              app/textbase/encoding.cpp app/textbase/reals.cpp"
  [main]="app/main/configuration.cpp app/platform/text.cpp"
  [controls]="app/controls/numbers.cpp"
)
declare -A unit_packages=(
  [main]="Qt6Core"
  [controls]="Qt6Core"
)

copy_tree() {  # copy_tree <recode|keep> <folders...>
  local how=$1
  shift
  find "$@" -name '*.h' -o -name '*.cpp' | while read -r f; do
    mkdir -p "$out/src/$(dirname "$f")"
    if [ "$how" = recode ]; then
      iconv -f UTF-8 -t CP1251//TRANSLIT "$f" > "$out/src/$f"
    else
      cp "$f" "$out/src/$f"
    fi
  done
}

rm -rf "$out/src"
mkdir -p "$out/src"
copy_tree recode include solver base draw tests/fuzz
copy_tree keep app

shopt -s nullglob
targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$out/src/tests/fuzz/$name.cpp"); done
else
  targets=("$out"/src/tests/fuzz/fuzz_*.cpp)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
for target in "${targets[@]}"; do
  name=$(basename "$target" .cpp)
  unit=$(echo "$name" | cut -d_ -f2)
  if [ -z "${unit_sources[$unit]+set}" ]; then
    echo "$name: no sources listed for the unit '$unit' in scripts/fuzz.sh"
    exit 1
  fi
  sources=()
  for pattern in ${unit_sources[$unit]}; do sources+=("$out"/src/$pattern); done
  flags=()
  packages=${unit_packages[$unit]:-}
  if [ -n "$packages" ]; then
    # Qt is built for position-independent code only.
    read -r -a flags <<< "$(pkg-config --cflags --libs $packages) -fPIC"
  fi
  echo "-- $name (${seconds}s)"
  clang++ -std=c++20 -O1 -g -w -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DSOLVER_BUILD -DBASE_BUILD -DDRAW_BUILD \
    -I"$out/src/include" -I"$out/src/$unit" -I"$out/src/app" -I"$out/src" \
    "$target" "${sources[@]}" "${flags[@]}" -lpthread -o "$out/$name"
  mkdir -p "$out/corpus/$name"
  seeds=tests/fuzz/seeds/$name
  [ -d "$seeds" ] || seeds=
  "$out/$name" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 -artifact_prefix="$out/" \
    "$out/corpus/$name" $seeds > "$out/$name.log" 2>&1 || { tail -50 "$out/$name.log"; exit 1; }
  tail -1 "$out/$name.log"
done
echo "fuzzing: ${#targets[@]} passed, 0 failed"
