#!/bin/sh
# Runs every libFuzzer target for a while, a few at a time, and prints what each did.
#   tests/fuzz/run_fuzzers.sh [SECONDS] [BUILD_DIR] [PARALLEL] [PARSER...]
# Defaults: 60 s each, build/fuzz-clang, 8 at once, every parser. New inputs go to
# BUILD_DIR/fuzz-work/<parser>/ (the seed corpora in the source tree are only read); crashes,
# timeouts and out-of-memory inputs go to BUILD_DIR/fuzz-findings/<parser>-*.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build=$(cd "${2:-$src/build/fuzz-clang}" && pwd)
parallel=${3:-8}
[ $# -gt 3 ] && shift 3 || set --
parsers=${*:-"scene gltf image material sprite wav ogg audio anim_clip anim_controller anim_curve nav_geometry nav_data input_script web_image"}

# Seed folders of a parser: its own corpus, and what it shares with others.
seeds() {
  case $1 in
    scene) echo "$here/corpus/scene $src/tests/fixtures/core/scenes $src/tests/fixtures/core/templates" ;;
    sprite | web_image) echo "$here/corpus/image" ;;
    audio) echo "$here/corpus/wav $here/corpus/ogg" ;;
    *) echo "$here/corpus/$1" ;;
  esac
}

run_one() {
  p=$1
  work=$build/fuzz-work/$p
  mkdir -p "$work" "$build/fuzz-findings"
  # shellcheck disable=SC2046
  "$build/tests/fuzz/fuzz_$p" "$work" $(seeds "$p") -dict="$here/dict/$p.dict" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$p-" \
    >"$build/fuzz-findings/$p.log" 2>&1 || true
}

running=0
for p in $parsers; do
  run_one "$p" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait
    running=0
  fi
done
wait

printf '%-16s %12s %8s %8s %6s  %s\n' parser executions exec/s coverage corpus findings
for p in $parsers; do
  log=$build/fuzz-findings/$p.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  corp=$(ls "$build/fuzz-work/$p" | wc -l)
  found=$(ls "$build/fuzz-findings" | grep -c "^$p-" || true)
  printf '%-16s %12s %8s %8s %6s  %s\n' "$p" "${runs:-?}" "${rate:-?}" "${cov:-?}" "$corp" "$found"
done
