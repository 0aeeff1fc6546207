#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test, benchmark and demo.
# Idempotent: only packages that are missing are installed.
# With --windows, also the mingw-w64 cross toolchain and Wine for the Windows tree; Wine's
# 32-bit half needs the i386 architecture, added first (it may upgrade some amd64 packages,
# so this runs before anything is built).
set -euo pipefail
windows=false
[ "${1:-}" = "--windows" ] && windows=true

packages=(
  # build
  cmake ninja-build g++ clang pkg-config
  # tests, benchmarks, fuzzing
  googletest libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev hyperfine
  # ParcelKit
  zlib1g-dev libminizip-dev zip unzip libarchive-tools python3 strace
  libdeflate-dev
  # alertcast
  libsnmp-dev snmptrapd snmp time
  # RosterSeed
  libnewt-dev libslang2-dev tmux
  # svcwright
  systemd util-linux gdb
  # packaging
  dpkg-dev file groff-base mandoc lintian
)

# ISA-L's inflate, for large entries: its fast code is x86-64 assembly only.
if [ "$(dpkg --print-architecture)" = amd64 ]; then packages+=(libisal-dev); fi

if $windows; then
  packages+=(g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev wine wine32:i386)
  # the Windows installers: NSIS, the MSI (wixl; msiinfo reads it back), Authenticode
  # signing and the throwaway certificate the tests sign with
  packages+=(nsis wixl msitools osslsigncode openssl)
  # RosterSeed's dialogs under Wine: a virtual display, keystrokes, screenshots
  packages+=(xvfb xdotool x11-xkb-utils imagemagick x11-utils fonts-wine)
  packages+=(iproute2)  # alertcast.exe's end-to-end run: loopback up in its namespace, the receiver's port
fi

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
if $windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi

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
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
