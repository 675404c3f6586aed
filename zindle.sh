#!/usr/bin/env bash
# Set-up, build, play and test. Usage:
#   ./zindle.sh play [zindle play options]   build (Release) and play the game headless
#   ./zindle.sh test                         build (normal and sanitizer builds) and run every test
#   ./zindle.sh bench                        build (Release) and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libssl-dev libglm-dev libbullet-dev libfmt-dev libcli11-dev)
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
    # The storages' worker threads are also checked under ThreadSanitizer.
    tsan_dirs=()
    for d in core/saving; do [ -d "tests/$d" ] && tsan_dirs+=("$d"); done
    if [ ${#tsan_dirs[@]} -gt 0 ]; then
      configure build/tsan RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
        -DZINDLE_SANITIZE=thread -DZINDLE_BUILD_BENCH=OFF \
        "-DZINDLE_TEST_DIRS=$(IFS=';'; echo "${tsan_dirs[*]}")"
    fi
    # The builds share the machine's cores.
    pids=()
    build build/test & pids+=($!)
    build build/asan & pids+=($!)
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
    # The last lines of a long log are often all that is kept: name what failed once more.
    if [ $status -ne 0 ]; then
      echo "== failed =="
      for d in build/test build/asan build/tsan; do
        f=$d/Testing/Temporary/LastTestsFailed.log
        if [ -s "$f" ]; then sed "s|^|$d: |" "$f"; fi
      done
    fi
    exit $status
    ;;
  bench)
    install_missing
    configure build/release Release -DZINDLE_BUILD_TESTS=OFF -DZINDLE_BUILD_BENCH=ON
    build build/release --target zindle_bench
    exec build/release/zindle_bench "$@"
    ;;
  *)
    echo "usage: ./zindle.sh play [options] | test [ctest options] | bench [benchmark options]" >&2
    exit 2
    ;;
esac
