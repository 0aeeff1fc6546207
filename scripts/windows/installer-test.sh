#!/usr/bin/env bash
# The Windows installers, end to end, signed with a certificate made for the run:
#   the setup program (NSIS) and the MSI (wixl), built with CPack from a Windows tree, then
#   installed and removed silently under Wine in throwaway prefixes. Checks the version
#   resources and signatures, that every shipped program and DLL is stripped and signed,
#   the Runtime part alone by default and the Development part on request, the Add/Remove
#   Programs fields, the Start-menu shortcut, that uninstalling leaves nothing, and the
#   MSI's upgrade (1.0.0, then a rebuilt 1.0.1: one entry) and refused downgrade.
#   installer-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in makensis wixl msiinfo osslsigncode openssl; do
  command -v "$tool" >/dev/null ||
    { echo "installer: $tool is missing (bash scripts/install-deps.sh --windows)" >&2; exit 1; }
done

work=$(mktemp -d)
prefixes=()
cleanup() {
  local p
  for p in "${prefixes[@]}"; do WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
unset DISPLAY

. "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/checks.sh"

# A throwaway certificate authority and a code-signing certificate issued by it.
certs=$work/certs
mkdir -p "$certs"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$certs/ca.key" -out "$certs/ca.pem" -days 2 \
  -subj "/CN=Installer Test CA" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout "$certs/sign.key" -out "$certs/sign.csr" \
  -subj "/CN=Installer Test Signing" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
  >"$certs/ext.cnf"
openssl x509 -req -in "$certs/sign.csr" -CA "$certs/ca.pem" -CAkey "$certs/ca.key" -CAcreateserial \
  -out "$certs/sign.pem" -days 2 -extfile "$certs/ext.cnf" 2>/dev/null

# Both installers, signed, into a folder of the run; the MSI also rebuilt as the next
# patch version (1.0.0, then 1.0.1).
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
next=${version%.*}.$((${version##*.} + 1))
out=$work/packages
sign=(-D "CPACK_SUITE_SIGNING_CERT=$certs/sign.pem" -D "CPACK_SUITE_SIGNING_KEY=$certs/sign.key")
(cd "$build" && cpack -G NSIS -B "$out" "${sign[@]}" >"$work/cpack.log" 2>&1 &&
  cpack -G External -B "$out" "${sign[@]}" >>"$work/cpack.log" 2>&1 &&
  cpack -G External -B "$out/next" "${sign[@]}" -D "CPACK_PACKAGE_VERSION=$next" >>"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "installer: cpack failed"; exit 1; }
setup=$out/vantora-suite-$version-win32.exe
msi=$out/vantora-suite-$version-win32.msi
msi_next=$out/next/vantora-suite-$next-win32.msi

# What each part installs, from the build tree's install components.
components() {  # components <CPack variable>
  sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$build/CPackConfig.cmake" | tr ';' '\n'
}
list_files() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
cmake --install "$build" --prefix "$work/expected-all" >/dev/null
list_files "$work/expected-all" >"$work/all.txt"
while read -r component; do
  cmake --install "$build" --component "$component" --prefix "$work/expected-dev" >/dev/null
done < <(components CPACK_SUITE_DEVELOPMENT_COMPONENTS)
list_files "$work/expected-dev" >"$work/development.txt"
comm -23 "$work/all.txt" "$work/development.txt" >"$work/runtime.txt"
check "the Development part holds headers, import libraries, CMake and pkg-config files, parcelkit-tool.exe" \
  bash -c 'grep -q "^include/.*\.h$" "$1" && grep -q "^lib/.*\.dll\.a$" "$1" && grep -q "^lib/cmake/" "$1" &&
    grep -q "^lib/pkgconfig/" "$1" && grep -qx "bin/parcelkit-tool.exe" "$1"' _ "$work/development.txt"
check "the Runtime part holds no headers or import libraries" bash -c '! grep -E "^(include|lib)/" "$1"' _ "$work/runtime.txt"
check "the Runtime part holds the programs, DLLs, C++ runtime DLLs and README.txt" \
  bash -c 'for f in bin/alertcast.exe bin/svcwright.exe bin/RosterSeed.exe bin/tagwire.dll bin/ParcelKit.dll \
    bin/libstdc++-6.dll bin/libgcc_s_dw2-1.dll bin/libwinpthread-1.dll README.txt; do grep -qx "$f" "$1" || exit 1; done' \
  _ "$work/runtime.txt"

# --- Files of the packages themselves
version_resource() {  # version_resource <file> <description>: FileVersion and names
  local rc
  rc=$(i686-w64-mingw32-windres -i "$1" -O rc 2>/dev/null) || return 1
  grep -q "FILEVERSION ${version//./, }, 0" <<<"$rc" &&
    grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$rc" &&
    grep -q 'VALUE "ProductName", "Vantora Suite"' <<<"$rc" &&
    grep -q 'VALUE "CompanyName", "Vantora"' <<<"$rc" &&
    grep -q "VALUE \"FileDescription\", \"$2\"" <<<"$rc"
}
verified() { osslsigncode verify -CAfile "$certs/ca.pem" -in "$1" >/dev/null 2>&1; }
# Every file given is a signed (and verified) 32-bit Windows binary with no debug sections.
shipped_binaries_ok() {
  local f bad=0
  for f in "$@"; do
    file "$f" | grep -q 'PE32 .*Intel 80386' || { echo "  not a 32-bit Windows binary: $f"; bad=1; }
    if i686-w64-mingw32-objdump -h "$f" | grep -q '\.debug_'; then echo "  not stripped: $f"; bad=1; fi
    verified "$f" || { echo "  not signed: $f"; bad=1; }
  done
  return "$bad"
}
check "setup program carries a version resource" version_resource "$setup" "Vantora Suite setup"
check "setup program is signed" verified "$setup"
check "MSI is signed" verified "$msi"
check "rebuilt $next MSI is signed" verified "$msi_next"
msi_property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v p="$2" '$1 == p {print $2}'; }
upgrade_code=$(msi_property "$msi" UpgradeCode)
check "both MSIs share the upgrade code" test -n "$upgrade_code" -a "$upgrade_code" = "$(msi_property "$msi_next" UpgradeCode)"
check "MSI installs per machine" test "$(msi_property "$msi" ALLUSERS)" = 1
check "MSI refuses a downgrade" bash -c 'msiinfo export "$1" Upgrade | grep -q WIX_DOWNGRADE_DETECTED &&
  msiinfo export "$1" LaunchCondition | grep -q "A newer version of Vantora Suite is already installed."' _ "$msi"

# --- Under Wine
new_prefix() {  # new_prefix <name>: a fresh prefix, exported as WINEPREFIX
  export WINEPREFIX=$work/$1
  prefixes+=("$WINEPREFIX")
  setsid wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# Runs a command line through cmd exactly as typed at a prompt (Wine would quote an
# argument holding blanks, and NSIS takes /D= and _?= only unquoted); cmd in a batch file
# waits for windowed programs too. Its status is the program's.
run_cmd() {
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$work/run.bat"
  wine cmd /c "$(windows_path "$work/run.bat")" </dev/null >/dev/null 2>&1
}
uninstall_root='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
reg_value() {  # reg_value <key> <name>: the value's data as reg query prints it
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '$1 == n { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit }'
}
# The Add/Remove Programs entries named "Vantora Suite..." (their keys, one a line).
suite_entries() {
  local key
  wine reg query "$uninstall_root" 2>/dev/null | tr -d '\r' | grep -i '^HKEY' | while read -r key; do
    case "$(reg_value "$key" DisplayName)" in "Vantora Suite"*) echo "$key" ;; esac
  done
}
installed_files() {  # installed_files <folder> <list>: every file of the list is there
  local missing=0 f
  while read -r f; do [ -f "$1/$f" ] || { echo "  missing: $f"; missing=1; }; done <"$2"
  return "$missing"
}
absent_files() {  # absent_files <folder> <list>: no file of the list is there
  local present=0 f
  while read -r f; do [ ! -e "$1/$f" ] || { echo "  present: $f"; present=1; }; done <"$2"
  return "$present"
}
nothing_left() {  # nothing_left <folder> [allowed file]
  local left
  left=$(find "$1" -type f ! -path "$1/${2:-//}" 2>/dev/null | head -5)
  [ -z "$left" ] || { echo "  left behind: $left"; return 1; }
}
# Add/Remove fields an administrator's tools read: <key> <folder (Windows)> <icon file>
add_remove_fields() {
  local key=$1 folder=$2 ok=0
  [ "$(reg_value "$key" Publisher)" = "Vantora" ] || { echo "  Publisher"; ok=1; }
  [ "$(reg_value "$key" DisplayVersion)" = "$3" ] || { echo "  DisplayVersion"; ok=1; }
  [ "$(reg_value "$key" URLInfoAbout)" = "https://www.vantora.com/" ] || { echo "  URLInfoAbout"; ok=1; }
  [ "$(reg_value "$key" InstallLocation | sed 's/\\$//')" = "$folder" ] ||
    { echo "  InstallLocation: $(reg_value "$key" InstallLocation)"; ok=1; }
  return "$ok"
}
# DisplayIcon names an icon file or a program with icons, not a folder.
display_icon_is_a_file() {
  local icon unix
  icon=$(reg_value "$1" DisplayIcon)
  icon=${icon%,*}
  icon=${icon//\"/}
  unix=$(wine winepath -u "$icon" 2>/dev/null | tr -d '\r')
  [ -n "$icon" ] && [ -f "$unix" ] || { echo "  DisplayIcon: $icon"; return 1; }
}
shortcut() { find "$WINEPREFIX/drive_c" -iname 'RosterSeed.lnk' | head -1; }

# NSIS: /S installs the Runtime part with its Add/Remove fields and shortcut.
new_prefix nsis
target="$WINEPREFIX/drive_c/Program Files/Vantora Suite"
status=0
wine "$setup" /S </dev/null >/dev/null 2>&1 || status=$?
wineserver -w
key="$uninstall_root\\Vantora Suite"
check "NSIS /S ends with status 0" test "$status" -eq 0
check "NSIS /S installs the Runtime part" installed_files "$target" "$work/runtime.txt"
check "NSIS /S leaves the Development part out" absent_files "$target" "$work/development.txt"
check "installed programs and DLLs are stripped, signed 32-bit binaries" \
  shipped_binaries_ok "$target"/bin/*.exe "$target"/bin/*.dll
check "libstdc++-6.dll ships without debug information (under 4 MB)" \
  test "$(stat -c %s "$target/bin/libstdc++-6.dll")" -lt 4000000
check "uninstaller carries a version resource" version_resource "$target/Uninstall.exe" "Vantora Suite setup"
check "uninstaller is signed" verified "$target/Uninstall.exe"
check "NSIS registers one Add/Remove entry" test "$(suite_entries | wc -l)" -eq 1
check "NSIS Add/Remove fields" add_remove_fields "$key" 'C:\Program Files\Vantora Suite' "$version"
check "NSIS DisplayIcon is a file" display_icon_is_a_file "$key"
check "NSIS QuietUninstallString runs the uninstaller with /S" \
  test "$(reg_value "$key" QuietUninstallString)" = '"C:\Program Files\Vantora Suite\Uninstall.exe" /S'
check "NSIS EstimatedSize is the folder's size in KiB (within 10 %)" \
  bash -c 'actual=$(du -sk --apparent-size "$1" | cut -f1); e=$(($2)); [ $((e * 10)) -ge $((actual * 9)) ] && [ $((e * 10)) -le $((actual * 11)) ]' \
  _ "$target" "$(reg_value "$key" EstimatedSize)"
check "NSIS Start menu has RosterSeed" test -n "$(shortcut)"
check "README.txt names the silent switches and the 32-bit registry view" \
  bash -c 'r=$(tr -d "\r" <"$1"); for s in " /S" "/D=" "_?=" "/DEVELOPMENT" "msiexec /i" "msiexec /x" "/reg:32" "WOW6432Node" "1073"; do
    grep -qF -- "$s" <<<"$r" || { echo "  README.txt lacks $s"; exit 1; }; done' _ "$target/README.txt"

# Uninstall.exe /S _?=folder waits until everything is removed: checked without waiting.
status=0
run_cmd '"C:\Program Files\Vantora Suite\Uninstall.exe" /S _?=C:\Program Files\Vantora Suite' || status=$?
check "NSIS uninstaller with _?= ends with status 0" test "$status" -eq 0
check "NSIS uninstaller with _?= has removed every file when it returns (but itself)" \
  nothing_left "$target" Uninstall.exe
check "NSIS uninstaller removes its Add/Remove entry" test -z "$(suite_entries)"
check "NSIS uninstaller removes the shortcut" test -z "$(shortcut)"
wineserver -w
rm -rf "$target"   # what README.txt says to do after a _?= run

# NSIS: /DEVELOPMENT and /D= put both parts into another folder; QuietUninstallString
# removes them.
other="$WINEPREFIX/drive_c/Vantora Tools"
status=0
run_cmd "\"$(windows_path "$setup")\" /S /DEVELOPMENT /D=C:\\Vantora Tools" || status=$?
wineserver -w
check "NSIS /S /DEVELOPMENT /D= ends with status 0" test "$status" -eq 0
check "NSIS /S /DEVELOPMENT /D= installs both parts there" installed_files "$other" "$work/all.txt"
check "NSIS /D= is the InstallLocation" test "$(reg_value "$key" InstallLocation)" = 'C:\Vantora Tools'
check "parcelkit-tool.exe runs on the stripped DLLs" \
  bash -c 'wine "$1" 2>&1 | tr -d "\r" | grep -qi usage' _ "$other/bin/parcelkit-tool.exe"

# NSIS: installing again into the default folder first removes the installation in the
# other one, its uninstaller included.
status=0
run_cmd "\"$(windows_path "$setup")\" /S" || status=$?
wineserver -w
check "NSIS /S over an installation ends with status 0" test "$status" -eq 0
check "NSIS /S over an installation removes it first, uninstaller included" nothing_left "$other"
check "NSIS /S over an installation leaves one Add/Remove entry, for the new folder" \
  bash -c '[ "$(printf "%s\n" "$1" | grep -c .)" -eq 1 ] && [ "$2" = "C:\Program Files\Vantora Suite" ]' \
  _ "$(suite_entries)" "$(reg_value "$key" InstallLocation)"
check "NSIS QuietUninstallString runs" run_cmd "$(reg_value "$key" QuietUninstallString)"
# Without _?= the uninstaller hands over to a copy of itself and returns: wait for it.
wineserver -w
check "NSIS QuietUninstallString removes every file" nothing_left "$target"
check "NSIS QuietUninstallString removes the entry" test -z "$(suite_entries)"

# MSI: installs the Runtime part per machine, then the next version replaces it, then the first is
# refused, then /x removes everything.
new_prefix msi
msiexec() {  # msiexec <args...>: status of a silent msiexec run, logged to $work/msi.log
  local status=0
  wine msiexec "$@" /qn /l*v "$(windows_path "$work/msi.log")" </dev/null >/dev/null 2>&1 || status=$?
  wineserver -w
  return "$status"
}
target="$WINEPREFIX/drive_c/Program Files/Vantora Suite"
check "msiexec /i /qn installs" msiexec /i "$(windows_path "$msi")"
check "MSI installs the Runtime part" installed_files "$target" "$work/runtime.txt"
check "MSI leaves the Development part out" absent_files "$target" "$work/development.txt"
check "MSI-installed programs and DLLs are stripped and signed" shipped_binaries_ok "$target"/bin/*.exe "$target"/bin/*.dll
check "MSI registers one Add/Remove entry" test "$(suite_entries | wc -l)" -eq 1
key=$(suite_entries | head -1)
check "MSI Add/Remove fields" add_remove_fields "$key" 'C:\Program Files\Vantora Suite' "$version"
# Windows Installer makes DisplayIcon from ARPPRODUCTICON and measures EstimatedSize
# itself; Wine's writes no DisplayIcon and an EstimatedSize of 0, so the MSI's own
# tables are checked instead.
# (Exporting the Icon table writes its streams into the current folder.)
msi_icon() {
  [ "$(msi_property "$1" ARPPRODUCTICON)" = VantoraSuite.ico ] &&
    (cd "$work" && msiinfo export "$1" Icon) | grep -q "^VantoraSuite.ico"
}
check "MSI names its product icon, carried in its Icon table" msi_icon "$msi"
check "MSI Start menu has RosterSeed" test -n "$(shortcut)"

check "msiexec /i /qn of the rebuilt $next upgrades" msiexec /i "$(windows_path "$msi_next")"
check "after the upgrade one Add/Remove entry, $next" \
  bash -c '[ "$(printf "%s\n" "$1" | grep -c .)" -eq 1 ] && [ "$2" = "$3" ]' \
  _ "$(suite_entries)" "$(reg_value "$(suite_entries | head -1)" DisplayVersion)" "$next"
check "after the upgrade the Runtime part is there" installed_files "$target" "$work/runtime.txt"
status=0
msiexec /i "$(windows_path "$msi")" || status=$?
# Wine hands Linux the low 8 bits of the exit status: 1603 arrives as 67.
check "msiexec /i of $version over $next is refused (1603)" test "$status" -eq $((1603 % 256))
check "the refusal is the downgrade check" grep -q "WIX_DOWNGRADE_DETECTED = {" "$work/msi.log"
check "after the refusal $next stays, alone" \
  bash -c '[ "$(printf "%s\n" "$1" | grep -c .)" -eq 1 ] && [ "$2" = "$3" ]' \
  _ "$(suite_entries)" "$(reg_value "$(suite_entries | head -1)" DisplayVersion)" "$next"
check "msiexec /x /qn removes" msiexec /x "$(windows_path "$msi_next")"
check "MSI removal leaves no file" nothing_left "$target"
check "MSI removal removes the entry" test -z "$(suite_entries)"
check "MSI removal removes the shortcut" test -z "$(shortcut)"

# MSI: ADDLOCAL adds the Development feature and INSTALLDIR names another folder, typed
# as README.txt gives them; /x removes both parts.
other="$WINEPREFIX/drive_c/Vantora MSI"
check "msiexec /i ADDLOCAL=Runtime,Development INSTALLDIR=… installs" \
  run_cmd "msiexec /i \"$(windows_path "$msi")\" /qn ADDLOCAL=Runtime,Development INSTALLDIR=\"C:\\Vantora MSI\""
wineserver -w
check "MSI with Development installs both parts there" installed_files "$other" "$work/all.txt"
check "MSI INSTALLDIR is the InstallLocation" \
  test "$(reg_value "$(suite_entries | head -1)" InstallLocation)" = 'C:\Vantora MSI\'
upgrade_in_place() { msiexec /i "$(windows_path "$msi_next")" && [ ! -e "$target" ]; }
check "msiexec /i of the rebuilt $next upgrades in that folder, not the default one" upgrade_in_place
# Windows Installer carries the Development feature over (MigrateFeatureStates, the
# upgrade row's migrate attribute); Wine's leaves it out, so only Runtime is checked.
check "after that upgrade the Runtime part is there" installed_files "$other" "$work/runtime.txt"
check "msiexec /x removes both parts" msiexec /x "$(windows_path "$msi_next")"
check "MSI removal of both parts leaves no file" nothing_left "$other"

echo "installer: $failures failed"
[ "$failures" -eq 0 ]
