#!/usr/bin/env bash
# The suite as 32-bit Windows programs under Wine, in a throwaway Wine prefix: alertcast.exe
# sends the worked example's trap to a local snmptrapd, svcwright.exe registers the agent
# with Wine's service manager (and answers a second run with 1073), parcelkit-tool.exe
# lists and extracts a bundle, and RosterSeed.exe runs on a virtual display, filled in by
# keystrokes, with a screenshot of its main dialog saved next to the demo's output; then
# the setup program and the MSI are built from the same tree, installed and removed
# silently, with the Add/Remove Programs entry each one writes.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v i686-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  # scripts/demo.sh installs them first; this part alone does not install packages.
  echo "The Windows cross toolchain and Wine are not installed; to see this part:"
  echo "  bash scripts/install-deps.sh --windows   (or bash scripts/demo.sh, which installs them)"
  exit 0
fi
cd "$here"
export SUITE_WIN_DEPS=${SUITE_WIN_DEPS:-$here/build/win32-deps}
bash scripts/windows/build-deps.sh >"$here/build/win32-deps.log" 2>&1 ||
  { echo "building the Windows libraries failed: build/win32-deps.log"; exit 1; }
build=$here/build/win32-release
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$SUITE_WIN_DEPS" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
bin=$build/bin
. scripts/lib/trap_receiver.sh
. testsupport/x_windows.sh

out=$here/build/demo-output
mkdir -p "$out"
work=$(mktemp -d /tmp/windows-demo-XXXXXX)
export WINEPREFIX=$work/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
display=false
cleanup() {
  trap_receiver_stop
  wineserver -k >/dev/null 2>&1 || true
  background_stop_all
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "Windows demo: $*"; exit 1; }
# A virtual display of its own for RosterSeed's dialogs, started before the Wine session
# so that the session's windows go there.
unset DISPLAY
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
  x_display_start "$work" 1024x768x24 && display=true
fi
echo "Windows programs from $build/bin, Wine prefix $WINEPREFIX (removed afterwards)"
# One persistent server for the whole demo, then the session's start-up, waited for.
setsid wineserver -p </dev/null >/dev/null 2>&1 &
wait $! 2>/dev/null || true
setsid -w wineboot </dev/null >/dev/null 2>&1 || true
for f in "$bin"/*.exe "$bin"/*.dll; do file -b "$f" | sed "s#^#$(basename "$f"): #"; done

echo; echo "--- tagwire_demo.exe (the same tree and bytes as on Debian; a reference node is 4 bytes here)"
wine "$bin/tagwire_demo.exe" >"$work/tagwire.txt"
tr -d '\r' <"$work/tagwire.txt" | sed -n 1,12p
echo "..."

if [ -x "$bin/alertcast.exe" ]; then
  echo; echo "--- alertcast.exe"
  trap_receiver_start "$work"
  args=("127.0.0.1:$receiver_port" -f 192.0.2.20 -h hostA -d disk12 -n 417 -e "Disk failed" -s array7 -t Fault)
  printf "> alertcast.exe"; printf " %q" "${args[@]}"; echo
  status=0
  wine "$bin/alertcast.exe" "${args[@]}" || status=$?
  echo "(exit status $status)"
  trap_receiver_show "$work"
  trap_receiver_stop
fi

if [ -x "$bin/svcwright.exe" ]; then
  echo; echo "--- svcwright.exe against Wine's service manager (boxes on standard error)"
  mkdir -p "$WINEPREFIX/drive_c/Vantora"
  : >"$WINEPREFIX/drive_c/Vantora/agent.exe"
  : >"$WINEPREFIX/drive_c/Vantora/qxbsrv.exe"
  for path in 'C:\Vantora\agent.exe' 'C:\Vantora\agent.exe' 'C:\Vantora\qxbsrv.exe'; do
    echo "> svcwright.exe $path"
    status=0
    VANTORA_MESSAGE_BOX=stderr wine "$bin/svcwright.exe" "$path" >"$work/svcwright.txt" 2>&1 || status=$?
    tr -d '\r' <"$work/svcwright.txt"
    # Wine hands Linux the low 8 bits of a Windows exit status: 1073 arrives as 49.
    echo "(exit status $status$([ "$status" -eq 49 ] && echo ', which is 1073 mod 256'))"
  done
  for service in Vantora_Agent ZOVaveved; do
    echo "> reg query HKLM\\System\\CurrentControlSet\\Services\\$service (Start 2: automatic, 4: disabled)"
    wine reg query "HKLM\\System\\CurrentControlSet\\Services\\$service" 2>/dev/null |
      tr -d '\r' | grep -E 'DisplayName|ImagePath|Start|Type' || true
  done
fi

if [ -x "$bin/parcelkit-tool.exe" ]; then
  echo; echo "--- parcelkit-tool.exe lists and extracts a bundle"
  mkdir -p "$work/src/modules/agent"
  printf 'File=/modules/agent/agent.ndu\n' >"$work/src/bundle.lst"
  head -c 20000 /dev/urandom >"$work/src/modules/agent/agent.ndu"
  (cd "$work/src" && zip -q -r -X "$WINEPREFIX/drive_c/update.pbu" .)
  wine "$bin/parcelkit-tool.exe" list 'C:\update.pbu' | tr -d '\r'
  wine "$bin/parcelkit-tool.exe" extract 'C:\update.pbu' 'C:\update' 2>&1 | tr -d '\r'
  diff -r "$work/src" "$WINEPREFIX/drive_c/update" && echo "extracted tree matches the source byte for byte"
fi

if [ -x "$bin/RosterSeed.exe" ]; then
  echo; echo "--- RosterSeed.exe on a virtual display, filled in by keystrokes"
  if ! $display; then
    echo "Xvfb, xdotool or ImageMagick is missing: bash scripts/install-deps.sh --windows"
  else
    echo "> RosterSeed.exe C:\\Vantora\\agent.cfg"
    background_start program /dev/null wine "$bin/RosterSeed.exe" 'C:\Vantora\agent.cfg'
    wait_window "Initialize Privileged User List"
    main_window=$window_id
    for user in "ops hostA" "admin hostB"; do
      xdotool key alt+a
      wait_window "Add Privileged User"
      xdotool type --delay 40 "${user% *}"
      xdotool key Tab
      xdotool type --delay 40 "${user#* }"
      xdotool key alt+o
      wait_no_window "Add Privileged User"
    done
    sleep 0.5
    import -window "$main_window" "$out/rosterseed-main-dialog.png"
    echo "two users entered; the main dialog: $out/rosterseed-main-dialog.png"
    # From "&Add" the Tab order reaches "OK" after "&Remove", the path and "&Browse...".
    wait_window "Initialize Privileged User List"
    xdotool key Tab Tab Tab Tab space
    wait_window "RosterSeed"
    xdotool key Return
    background_wait "$program" && echo "(RosterSeed ended with status 0)"
    echo "C:\\Vantora\\agent.cfg (CR LF shown as \\r):"
    sed 's/\r$/\\r/' "$WINEPREFIX/drive_c/Vantora/agent.cfg"
    echo "> reg query HKLM\\SOFTWARE\\Veltrix\\Agent\\1.0"
    wine reg query 'HKLM\SOFTWARE\Veltrix\Agent\1.0' 2>/dev/null | tr -d '\r' | grep ConfigPath
  fi
fi

echo; echo "--- the installers: setup program (NSIS) and MSI, installed and removed silently"
if ! (cd "$build" && cpack -G NSIS -B "$work/packages" && cpack -G External -B "$work/packages") \
    >"$work/cpack.log" 2>&1; then
  tail -5 "$work/cpack.log"
  fail "building the installers failed"
fi
setup=$(ls "$work"/packages/vantora-suite-*-win32.exe)
msi=$(ls "$work"/packages/vantora-suite-*-win32.msi)
ls -l "$setup" "$msi" | awk '{print $5, $NF}' | sed "s#$work/packages/##"
# A command line through cmd, as an administrator types it (NSIS takes /D= and _?=
# unquoted); cmd in a batch file waits for the program.
run_cmd() {
  echo "> $1"
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$work/run.bat"
  local status=0
  wine cmd /c "Z:${work//\//\\}\\run.bat" </dev/null >/dev/null 2>&1 || status=$?
  echo "(exit status $status)"
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
show_entry() {
  wine reg query "$1" 2>/dev/null | tr -d '\r' |
    grep -E '^ +(DisplayName|DisplayVersion|Publisher|DisplayIcon|EstimatedSize|InstallLocation|QuietUninstallString|UninstallString|URLInfoAbout) ' || true
}
run_cmd "\"Z:${setup//\//\\}\" /S"
folder="$WINEPREFIX/drive_c/Program Files/Vantora Suite"
echo "C:\\Program Files\\Vantora Suite: $(cd "$folder" && find . -type f | sed 's#^\./##' | sort | tr '\n' ' ')"
echo "Start menu: $(cd "$WINEPREFIX/drive_c" && find . -iname '*.lnk' -path '*Vantora Suite*' | sed 's#^\./##')"
echo "Add/Remove Programs entry ($uninstall_key\\Vantora Suite):"
show_entry "$uninstall_key\\Vantora Suite"
run_cmd '"C:\Program Files\Vantora Suite\Uninstall.exe" /S _?=C:\Program Files\Vantora Suite'
echo "left in the folder: $(cd "$folder" && find . -type f | sed 's#^\./##' | tr '\n' ' ')(the uninstaller itself, as with any _?= run)"
rm -rf "$folder"

run_cmd "msiexec /i \"Z:${msi//\//\\}\" /qn"
echo "Add/Remove Programs entry of the MSI:"
for key in $(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | grep -o '{[0-9A-F-]*}$'); do
  if wine reg query "$uninstall_key\\$key" /v DisplayName 2>/dev/null | grep -q 'Vantora Suite'; then
    echo "$uninstall_key\\$key"
    show_entry "$uninstall_key\\$key"
  fi
done
echo "(Windows Installer measures EstimatedSize and adds DisplayIcon from the MSI's icon; Wine's writes 0 and none)"
run_cmd "msiexec /x \"Z:${msi//\//\\}\" /qn"
echo "files left: $(find "$folder" -type f 2>/dev/null | wc -l)"
