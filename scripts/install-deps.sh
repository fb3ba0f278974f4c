#!/usr/bin/env bash
# Installs every Debian 12 package the build, the program and the tests need, if any is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libhunspell-dev hunspell-en-ca
  fonts-liberation2 xvfb xauth openbox poppler-utils
  libbenchmark-dev clang libclang-rt-14-dev
  libreoffice-writer-nogui pandoc zlib1g-dev python3
  cups cups-client cups-bsd printer-driver-cups-pdf ghostscript
  acl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
