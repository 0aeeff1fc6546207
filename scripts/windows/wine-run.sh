#!/usr/bin/env bash
# Runs one Windows program under Wine, quietly, in the prefix that WINEPREFIX names
# (scripts/windows/wine-session.sh makes and keeps one for a test run).
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
