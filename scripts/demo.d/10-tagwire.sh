#!/usr/bin/env bash
# tagwire: encode a small tree in both header byte orders, print the bytes, decode them again.
set -euo pipefail
"$SUITE_BUILD_DIR/tagwire/tagwire_demo"
