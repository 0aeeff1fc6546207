#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test, benchmark and demo.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang pkg-config
  # tests, benchmarks, fuzzing
  googletest libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev hyperfine
  # ParcelKit
  zlib1g-dev libminizip-dev zip unzip libarchive-tools python3 strace
  # alertcast
  libsnmp-dev snmptrapd snmp time
  # RosterSeed
  libnewt-dev libslang2-dev tmux
  # svcwright
  systemd util-linux gdb
  # packaging
  dpkg-dev file groff-base mandoc
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
