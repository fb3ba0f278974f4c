#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test headless in two configurations:
#
#   plain      warnings as errors, benchmarks and fuzz targets built, every test and a short fuzz run
#   sanitize   the whole program and test suite built with AddressSanitizer, UndefinedBehaviorSanitizer
#              and LeakSanitizer; every test runs under them and any finding fails the run
#
# scripts/test.sh              both: the sanitizer build runs while the plain tests run (they wait on
#                              fuzz runs, LibreOffice and timers more than on the processor)
# scripts/test.sh sanitize     only the sanitizer suite
# scripts/test.sh plain        only the plain suite
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

what="${1:-all}"
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

plain_build="$root/build-test"
sanitize_build="$root/build-sanitize"

# The plain build is optimised as the program ships, without debug information: the tests report their own
# file and line, and debug information would take as long to make as the code itself (the sanitizer
# build keeps line tables for its reports).
plain_make() {
  cmake -S "$root" -B "$plain_build" -G Ninja -DVY_WARNINGS_AS_ERRORS=ON -DVY_BUILD_TESTS=ON -DVY_BUILD_BENCH=ON \
    -DVY_BUILD_FUZZ=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
  cmake --build "$plain_build" -j "$jobs"
}
plain_run() {
  ctest --test-dir "$plain_build" --output-on-failure -j "$jobs"
}

# Warnings are the plain build's job (the sanitizers change what the optimiser sees, and with it some
# warnings); -O1 with line tables keeps the build short and the reports readable. Benchmarks and fuzz
# targets are left out: the fuzz targets carry the sanitizers already.
# Stacks of allocations are unwound the slow, exact way: Qt's libraries have no frame pointers, and the
# suppressions of third-party leaks must see the third-party function that made the allocation.
sanitizer_environment() {
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:fast_unwind_on_malloc=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
}
sanitize_make() {
  (
    # The build runs our own tools (the seed tool): they are held to the same rules.
    sanitizer_environment
    cmake -S "$root" -B "$sanitize_build" -G Ninja -DVY_SANITIZE=ON -DVY_BUILD_TESTS=ON -DVY_BUILD_BENCH=OFF \
      -DVY_BUILD_FUZZ=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
    cmake --build "$sanitize_build" -j "$jobs"
  )
}
sanitize_run() {
  (
    sanitizer_environment
    ctest --test-dir "$sanitize_build" --output-on-failure -j "$jobs"
  )
}

case "$what" in
  plain) plain_make; plain_run ;;
  sanitize) sanitize_make; sanitize_run ;;
  all)
    plain_make
    log="$(mktemp)"
    sanitize_make >"$log" 2>&1 &
    building=$!
    plain_status=0
    plain_run || plain_status=$?
    build_status=0
    wait "$building" || build_status=$?
    if [ "$build_status" -ne 0 ]; then
      cat "$log"
      echo "the sanitizer build failed" >&2
      exit "$build_status"
    fi
    rm -f "$log"
    sanitize_run
    exit "$plain_status"
    ;;
  *) echo "usage: $0 [all|plain|sanitize]" >&2; exit 2 ;;
esac
