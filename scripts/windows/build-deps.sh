#!/usr/bin/env bash
# Builds the third-party libraries of the Windows tree from Debian's own sources and
# installs them under one prefix, reused by later runs:
#   GoogleTest from the googletest package's /usr/src/googletest,
#   minizip from contrib/minizip of zlib's Debian source package,
#   Net-SNMP's library (UDP only, no OpenSSL, no MIB loading) from net-snmp's source package,
#   libdeflate's static library from libdeflate's source package, unmodified.
# The sources come through a private apt configuration (its own deb-src list, lists
# and cache), so the machine's apt setup is left as it is.
# Usage: build-deps.sh [prefix]   (default: build/win32-deps; SUITE_WIN_DEPS also names it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
prefix=${1:-${SUITE_WIN_DEPS:-$repo/build/win32-deps}}
work=$prefix/src
toolchain=$repo/cmake/toolchains/i686-w64-mingw32.cmake
zlib_version=1:1.2.13.dfsg-1   # the release's version: the security archive serves no zlib source
netsnmp_version=5.9.3+dfsg-2+deb12u1   # pinned like zlib, so a cached build names its source
libdeflate_version=1.14-1
stamp=$prefix/.built-zlib-${zlib_version#*:}-gtest-netsnmp-$netsnmp_version
# libdeflate came later: a prefix that holds the rest builds only it.
libdeflate_stamp=$prefix/.built-libdeflate-$libdeflate_version

if [ -e "$stamp" ] && [ -e "$libdeflate_stamp" ]; then
  echo "build-deps: cached in $prefix"
  exit 0
fi
mkdir -p "$work"

# A deb-src line for the archive and suite that /etc/apt already uses.
apt_root=$work/apt
mkdir -p "$apt_root/etc/parts" "$apt_root/lists/partial" "$apt_root/cache/archives/partial"
uri= suite=
if [ -r /etc/apt/sources.list.d/debian.sources ]; then
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$uri" ] && [ -r /etc/apt/sources.list ]; then
  read -r uri suite < <(awk '$1 == "deb" && $0 !~ /security/ {print $2, $3; exit}' /etc/apt/sources.list)
fi
[ -n "$uri" ] || { echo "build-deps: no Debian archive found in /etc/apt" >&2; exit 1; }
echo "deb-src $uri $suite main" > "$apt_root/etc/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_root/etc/sources.list" -o "Dir::Etc::SourceParts=$apt_root/etc/parts"
          -o "Dir::State::Lists=$apt_root/lists" -o "Dir::Cache=$apt_root/cache")
apt-get "${apt_opts[@]}" update -qq

if [ ! -e "$libdeflate_stamp" ]; then
  # libdeflate's own makefile builds the static library for mingw as it is.
  (cd "$work" && apt-get "${apt_opts[@]}" source --download-only -qq "libdeflate=$libdeflate_version" 2>/dev/null)
  rm -rf "$work/libdeflate"
  dpkg-source -x "$work"/libdeflate_*.dsc "$work/libdeflate" >/dev/null
  make -C "$work/libdeflate" -j2 CC=i686-w64-mingw32-gcc AR=i686-w64-mingw32-ar libdeflatestatic.lib >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  install -m 644 "$work/libdeflate/libdeflatestatic.lib" "$prefix/lib/"
  install -m 644 "$work/libdeflate/libdeflate.h" "$prefix/include/"
  touch "$libdeflate_stamp"
fi
if [ -e "$stamp" ]; then
  echo "build-deps: installed in $prefix"
  exit 0
fi

(cd "$work" && apt-get "${apt_opts[@]}" source --download-only -qq "zlib=$zlib_version" 2>/dev/null)
rm -rf "$work/zlib"
dpkg-source -x "$work"/zlib_*.dsc "$work/zlib" >/dev/null

# minizip, static, on the mingw zlib (libz-mingw-w64-dev).
cp "$here/minizip/CMakeLists.txt" "$work/zlib/contrib/minizip/"
cmake -S "$work/zlib/contrib/minizip" -B "$work/build-minizip" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/build-minizip"
cmake --install "$work/build-minizip" >/dev/null

# GoogleTest, static, from the googletest package's sources.
cmake -S /usr/src/googletest -B "$work/build-gtest" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON >/dev/null
cmake --build "$work/build-gtest"
cmake --install "$work/build-gtest" >/dev/null

# Net-SNMP's library, static. Only the library and its headers: no agent, applications,
# MIB files or MIB loading, UDP as the one transport, and no OpenSSL.
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only -qq "net-snmp=$netsnmp_version" 2>/dev/null)
rm -rf "$work/net-snmp"
dpkg-source -x "$work"/net-snmp_*.dsc "$work/net-snmp" >/dev/null
(
  cd "$work/net-snmp"
  ./configure --host=i686-w64-mingw32 --prefix="$prefix" --disable-agent --disable-applications \
    --disable-manuals --disable-scripts --disable-mibs --disable-mib-loading --without-openssl \
    --disable-embedded-perl --without-perl-modules --disable-shared --enable-static \
    --with-transports=UDP --with-out-transports="TCP Unix Callback" --with-defaults >configure.out 2>&1 ||
    { tail -n 30 configure.out >&2; exit 1; }
  make -j2 -C snmplib >make.out 2>&1 || { tail -n 30 make.out >&2; exit 1; }
  make -C snmplib install >/dev/null
  make installheaders >/dev/null
  # session_api.h names the callback transport's header even when that transport is left out.
  install -m 644 include/net-snmp/library/snmpCallbackDomain.h "$prefix/include/net-snmp/library/"
)

touch "$stamp"
echo "build-deps: installed in $prefix"
