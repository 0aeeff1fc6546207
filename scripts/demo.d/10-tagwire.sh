#!/usr/bin/env bash
# tagwire: encode a small tree in both header byte orders and decode it; look values up, hide and
# reveal a subtree, dump it.
set -euo pipefail
"$SUITE_BUILD_DIR/tagwire/tagwire_demo"
