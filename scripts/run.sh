#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program: Elementary by default,
# "highschool" as the first argument for the High School one. Further arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

level="elementary"
if [ "${1:-}" = "highschool" ] || [ "${1:-}" = "elementary" ]; then level="$1"; shift; fi

cmake -S "$root" -B "$root/build" -G Ninja -DVY_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target "vellumry-$level"
exec "$root/build/$level/vellumry-$level" "$@"
