#!/usr/bin/env bash
# Installs what the build, the tests and the program need, only when something is missing.
set -euo pipefail

packages=(
    g++ clang libclang-rt-dev cmake ninja-build pkg-config ccache mold
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6test6 libgl-dev libxcb1-dev
    libsqlite3-dev sqlite3 python3
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2
    xvfb xauth libxcb-xtest0-dev openbox metacity
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
