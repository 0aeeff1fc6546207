#!/usr/bin/env bash
# Installation and packaging: a release build installed into a scratch prefix,
# a consumer project built against it through find_package and through
# pkg-config, the Debian packages unpacked into a scratch root and a program run
# from there, the manual pages linted, and the Windows installers.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build/package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's hardening flags, as a package build gets them from dpkg-buildflags; given on
# the command line so that they apply to an existing build tree too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF \
  -DSUITE_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$(nproc)"

. testsupport/checks.sh

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$prefix/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for lib in libtagwire.so.1 libParcelKit.so.1; do
  check "installed $lib" test -L "$libdir/$lib"
done
for prog in bin/alertcast bin/parcelkit-tool bin/tagwire-dump sbin/svcwright sbin/rosterseed sbin/vantora-reg; do
  check "installed $prog" test -x "$prefix/$prog"
done

consumer() {  # consumer <mode> <extra cmake args...>
  local mode=$1; shift
  cmake -S tests/install-consumer -B "$work/consumer-$mode" -G Ninja "$@" >/dev/null &&
    cmake --build "$work/consumer-$mode" >/dev/null &&
    LD_LIBRARY_PATH="$libdir" "$work/consumer-$mode/consumer"
}
check "consumer through find_package" consumer cmake -DCMAKE_PREFIX_PATH="$prefix"
PKG_CONFIG_PATH="$libdir/pkgconfig" check "consumer through pkg-config" consumer pkgconfig -DUSE_PKG_CONFIG=ON

(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/*.deb)
check "one package per program and runtime/-dev per library" test "${#debs[@]}" -eq 7
scratch=$work/scratch
for deb in "${debs[@]}"; do dpkg -x "$deb" "$scratch"; done
check "alertcast depends on libsnmp" bash -c "dpkg-deb -f '$build'/alertcast_*.deb Depends | grep -q libsnmp"
check "libparcelkit1 depends on libminizip" bash -c "dpkg-deb -f '$build'/libparcelkit1_*.deb Depends | grep -q libminizip"

for deb in "${debs[@]}"; do
  check "lintian $(basename "$deb")" lintian --fail-on error "$deb"
done
owns_store() {
  dpkg-deb -c "$build"/rosterseed_*.deb | grep -Eq '^drwxr-xr-x root/root .* \./var/lib/vantora/registry/$'
}
check "rosterseed owns the registry store folder (root, 0755)" owns_store
# The package's postrm on a private /var/lib (a mount namespace of its own): removing the
# package keeps the store, purging it takes the store away and nothing else.
purge_run() {
  local control=$work/rosterseed-control
  dpkg-deb -e "$build"/rosterseed_*.deb "$control" &&
    unshare -m sh -c '
      mount -t tmpfs none /var/lib &&
      mkdir -p /var/lib/vantora/registry/HKEY_LOCAL_MACHINE/SOFTWARE /var/lib/other &&
      echo value > "/var/lib/vantora/registry/HKEY_LOCAL_MACHINE/SOFTWARE/=ConfigPath" &&
      "$1/postrm" remove && test -s "/var/lib/vantora/registry/HKEY_LOCAL_MACHINE/SOFTWARE/=ConfigPath" &&
      "$1/postrm" purge && ! test -e /var/lib/vantora && test -d /var/lib/other' _ "$control"
}
if unshare -m true 2>/dev/null; then
  check "purging rosterseed removes the registry store, removing keeps it" purge_run
else
  echo "SKIP rosterseed purge: no mount namespace here (needs root)"
fi

usage_run() {
  local out status=0
  out=$(LD_LIBRARY_PATH="$scratch${libdir#"$prefix"}" "$scratch/usr/bin/alertcast") || status=$?
  [ "$status" -eq 0 ] && [[ "$out" == $'\nusage: '"$scratch/usr/bin/alertcast destination [-f source]"* ]]
}
check "packaged alertcast prints its usage with status 0" usage_run

for page in docs/man/*.[18]; do
  check "mandoc lint $(basename "$page")" bash -c "[ -z \"\$(mandoc -T lint '$page' 2>&1)\" ]"
  check "groff -ww $(basename "$page")" bash -c "[ -z \"\$(groff -ww -man -Tutf8 -z '$page' 2>&1)\" ]"
done

# The Windows installers (setup program and MSI), from the Windows tree the Windows stage
# built: signed, installed, upgraded and removed silently under Wine.
if [ -f build/win32/CMakeCache.txt ] && command -v makensis >/dev/null && command -v wixl >/dev/null; then
  check "Windows installers: signed, installed, upgraded and removed silently under Wine" \
    bash scripts/windows/installer-test.sh build/win32
else
  echo "SKIP Windows installers: no Windows tree, makensis or wixl (bash scripts/install-deps.sh --windows)"
fi

echo "packaging: $failures failed"
[ "$failures" -eq 0 ]
