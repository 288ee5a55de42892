#!/usr/bin/env bash
# Installs the Debian packages that the build needs; installs only what is
# missing and refreshes the package lists only when something must be installed.
set -euo pipefail
packages=(build-essential cmake ninja-build libboost-dev nlohmann-json3-dev libxlsxwriter-dev
          googletest libgtest-dev libbenchmark-dev zlib1g-dev unzip jq)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
