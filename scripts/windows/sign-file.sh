#!/usr/bin/env bash
# Signs one Windows program, DLL, setup program or MSI in place with Authenticode (SHA-256)
# through osslsigncode. Used by the NSIS build (!finalize, !uninstfinalize) and by CPack's
# pre-build and MSI scripts.
#   sign-file.sh CERT.pem KEY.pem FILE
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: sign-file.sh CERT.pem KEY.pem FILE" >&2; exit 2; }
cert=$1 key=$2 file=$3
command -v osslsigncode >/dev/null ||
  { echo "sign-file: osslsigncode is missing (bash scripts/install-deps.sh --windows)" >&2; exit 1; }
signed=$file.signing
# The signature names the product, so the system's prompts show it rather than the file name.
osslsigncode sign -certs "$cert" -key "$key" -h sha256 -n "Vantora Suite" \
  -i "https://www.vantora.com/" -in "$file" -out "$signed" >/dev/null ||
  { rm -f "$signed"; echo "sign-file: signing failed: $file" >&2; exit 1; }
mv -f "$signed" "$file"
