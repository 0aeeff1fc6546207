#!/usr/bin/env bash
# Runs one Windows program under Wine, quietly, in the prefix that WINEPREFIX names
# (scripts/windows/with-wine.sh makes and keeps one for a test run).
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
