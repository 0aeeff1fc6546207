#!/usr/bin/env bash
# Runs a command (typically ctest) with one Wine session kept up around it:
#   with-wine.sh PREFIX_DIR command [args...]
# The prefix is private to the caller. Its session processes are started here, detached
# from the command's pipes (otherwise they inherit CTest's output pipe and CTest waits
# for them), and one persistent wineserver serves every program until the command ends;
# then that prefix's server, and only it, is shut down.
set -euo pipefail
prefix=$1; shift
mkdir -p "$prefix"
export WINEPREFIX=$(cd "$prefix" && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=${WINEARCH:-win32}
# Without a display Wine must not try to open one.
unset DISPLAY

# The persistent server first: the server a client starts on its own ends three seconds
# after its last client, and a program starting just then fails ("recvmsg: Connection
# reset by peer"). wineserver -p returns once the server is up.
setsid wineserver -p </dev/null >/dev/null 2>&1 &
wait $! 2>/dev/null || true
# Plain wineboot (it makes the prefix when missing), and waited for: "wineboot -i" ran
# the start-up of a first instance again and so left a second service control manager
# in the session, each knowing only the services created through it.
setsid -w wineboot </dev/null >/dev/null 2>&1 || true
status=0
"$@" || status=$?
wineserver -k >/dev/null 2>&1 || true
exit "$status"
