#!/usr/bin/env bash
# Set-up, build, play and test. Usage:
#   ./zindle.sh play [zindle play options]   build (Release) and play the game headless
#   ./zindle.sh test                         build (normal and sanitizer builds) and run every test
#   ./zindle.sh bench                        build (Release) and run the benchmarks
#   ./zindle.sh fuzz [target] [seconds]      build the fuzz targets (clang) and run one, or all at once
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libssl-dev libglm-dev libbullet-dev libfmt-dev libcli11-dev
  clang libclang-rt-dev lld)
JOBS=$(nproc 2>/dev/null || echo 4)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "zindle: installing ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "zindle: these Debian packages are missing: ${missing[*]}" >&2
      echo "zindle: run as root or install sudo, or install them yourself with apt-get install -y" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get install -y "${missing[@]}"; then
    "${sudo[@]}" apt-get update && "${sudo[@]}" apt-get install -y "${missing[@]}" || {
      echo "zindle: could not install ${missing[*]} with apt-get" >&2
      exit 1
    }
  fi
}

generator() {
  if command -v ninja >/dev/null 2>&1; then echo "-GNinja"; else echo "-GUnix Makefiles"; fi
}

# configure DIR BUILD_TYPE [extra cmake args...]
configure() {
  local dir=$1 type=$2
  shift 2
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S . -B "$dir" "$(generator)" -DCMAKE_BUILD_TYPE="$type" -DZINDLE_WERROR="$werror" "$@" >/dev/null
}

build() { cmake --build "$1" --parallel "$JOBS" "${@:2}"; }

# ---- fuzzing: the targets of fuzz/, built with clang's libFuzzer in build/fuzz ----

fuzz_targets() {
  local f
  for f in fuzz/*_fuzz.cpp; do f=${f##*/}; echo "${f%_fuzz.cpp}"; done
}

# Configures build/fuzz; the programs are built by build_fuzz (only the libraries they link).
configure_fuzz() {
  CC=clang CXX=clang++ configure build/fuzz RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
    -DZINDLE_BUILD_FUZZ=ON -DZINDLE_BUILD_TESTS=OFF -DZINDLE_BUILD_BENCH=OFF
}
build_fuzz() {
  local targets=()
  local t
  for t in "$@"; do targets+=("fuzz_$t"); done
  build build/fuzz --target "${targets[@]}"
}

# run_fuzz TARGET SECONDS MODE: runs one target from its corpus in fuzz/corpus/TARGET. New inputs go
# to build/fuzz/corpus/TARGET (never into the repository), a failing input to build/fuzz/artifacts/.
# MODE "check" is the short pass of the tests: the working corpus starts empty each time. Prints one
# line with the executions reached; fails when the target found something.
run_fuzz() {
  local target=$1 seconds=$2 mode=$3
  local work=build/fuzz/corpus/$target log=build/fuzz/logs/$target.log
  [ "$mode" = check ] && rm -rf "$work"
  mkdir -p "$work" build/fuzz/artifacts build/fuzz/logs
  # Each input writes its save files: on a memory file system that costs nothing. The target's
  # data directories go in a folder of this run's, removed after it (a run cut short by libFuzzer
  # leaves its own behind).
  local base=${TMPDIR:-/tmp}
  [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
  local scratch
  scratch=$(mktemp -d "$base/zindle-fuzz-$target.XXXXXX")
  local status=0
  TMPDIR=$scratch ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="fuzz/dict/$target.dict" -artifact_prefix="build/fuzz/artifacts/$target-" \
    -print_final_stats=1 -print_funcs=0 "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  rm -rf "$scratch"
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $status -ne 0 ]; then
    echo "fuzz $target: FAILED after ${runs:-?} executions (log $log):"
    grep -E "broken promise|ERROR: |SUMMARY: |Test unit written to" "$log" | head -5 | sed "s/^/  /" || true
    return 1
  fi
  echo "fuzz $target: ${runs:-?} executions in $seconds s, clean"
}

# run_fuzz_all SECONDS MODE TARGET...: the targets at once, one core each; fails naming each that failed.
run_fuzz_all() {
  local seconds=$1 mode=$2
  shift 2
  local pids=() names=() failed=()
  local t i
  for t in "$@"; do run_fuzz "$t" "$seconds" "$mode" & pids+=($!); names+=("$t"); done
  for i in "${!pids[@]}"; do wait "${pids[$i]}" || failed+=("${names[$i]}"); done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]}"
    return 1
  fi
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    install_missing
    configure build/release Release -DZINDLE_BUILD_TESTS=OFF -DZINDLE_BUILD_BENCH=OFF
    build build/release --target zindle
    exec build/release/zindle play "$@"
    ;;
  test)
    install_missing
    # Compiling is nearly all of the time (the tests themselves run in seconds): the plain build is
    # unoptimised, the sanitizer builds are at -O1, and both keep line tables only.
    configure build/test Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1"
    configure build/asan RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
      -DZINDLE_SANITIZE=address,undefined -DZINDLE_BUILD_BENCH=OFF
    # The threaded tests (the storages' workers, the frame loop's wait for them, the remote fetch)
    # are also checked under ThreadSanitizer.
    tsan_dirs=()
    for d in core/saving platform/engine platform/sdk; do [ -d "tests/$d" ] && tsan_dirs+=("$d"); done
    if [ ${#tsan_dirs[@]} -gt 0 ]; then
      configure build/tsan RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
        -DZINDLE_SANITIZE=thread -DZINDLE_BUILD_BENCH=OFF \
        "-DZINDLE_TEST_DIRS=$(IFS=';'; echo "${tsan_dirs[*]}")"
    fi
    configure_fuzz
    mapfile -t fuzz_list < <(fuzz_targets)
    # The builds share the machine's cores.
    pids=()
    build build/test & pids+=($!)
    build build/asan & pids+=($!)
    build_fuzz "${fuzz_list[@]}" & pids+=($!)
    if [ ${#tsan_dirs[@]} -gt 0 ]; then
      # Only those test programs, and the libraries they link.
      tsan_targets=()
      for d in "${tsan_dirs[@]}"; do tsan_targets+=("test_${d//\//_}"); done
      build build/tsan --target "${tsan_targets[@]}" & pids+=($!)
    fi
    for p in "${pids[@]}"; do wait "$p"; done
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    status=0
    rm -f build/{test,asan,tsan}/Testing/Temporary/LastTestsFailed.log
    echo "== tests =="
    ctest --test-dir build/test --output-on-failure --parallel "$JOBS" "$@" || status=1
    echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
    ctest --test-dir build/asan --output-on-failure --parallel "$JOBS" "$@" || status=1
    if [ ${#tsan_dirs[@]} -gt 0 ]; then
      echo "== ${tsan_dirs[*]} tests under ThreadSanitizer =="
      ctest --test-dir build/tsan --output-on-failure --parallel "$JOBS" "$@" || status=1
    fi
    # Every decoder of outside input, a short while each from its corpus.
    echo "== fuzz targets, ${ZINDLE_FUZZ_SECONDS:-20} s each =="
    fuzz_failed=""
    if ! run_fuzz_all "${ZINDLE_FUZZ_SECONDS:-20}" check "${fuzz_list[@]}" >build/fuzz/summary.log 2>&1; then
      status=1
      fuzz_failed=$(sed -n 's/^fuzz: failed: //p' build/fuzz/summary.log)
    fi
    cat build/fuzz/summary.log
    # The last lines of a long log are often all that is kept: name what failed once more.
    if [ $status -ne 0 ]; then
      echo "== failed =="
      for d in build/test build/asan build/tsan; do
        f=$d/Testing/Temporary/LastTestsFailed.log
        if [ -s "$f" ]; then sed "s|^|$d: |" "$f"; fi
      done
      for t in $fuzz_failed; do echo "build/fuzz: fuzz target $t (log build/fuzz/logs/$t.log)"; done
    fi
    exit $status
    ;;
  bench)
    install_missing
    configure build/release Release -DZINDLE_BUILD_TESTS=OFF -DZINDLE_BUILD_BENCH=ON
    build build/release --target zindle_bench
    exec build/release/zindle_bench "$@"
    ;;
  fuzz)
    # ./zindle.sh fuzz [target] [seconds]: one target, or every one at once (a core each), for
    # `seconds` (60 by default), growing the working corpus in build/fuzz/corpus.
    install_missing
    mapfile -t fuzz_list < <(fuzz_targets)
    if [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; then
      if ! printf '%s\n' "${fuzz_list[@]}" | grep -qx -- "$1"; then
        echo "zindle: no fuzz target '$1'; there are: ${fuzz_list[*]}" >&2
        exit 2
      fi
      fuzz_list=("$1")
      shift
    fi
    seconds=${1:-60}
    if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
      echo "zindle: fuzz: \"$seconds\" is not a number of seconds" >&2
      exit 2
    fi
    configure_fuzz
    build_fuzz "${fuzz_list[@]}"
    run_fuzz_all "$seconds" grow "${fuzz_list[@]}"
    ;;
  *)
    echo "usage: ./zindle.sh play [options] | test [ctest options] | bench [benchmark options] | fuzz [target] [seconds]" >&2
    exit 2
    ;;
esac
