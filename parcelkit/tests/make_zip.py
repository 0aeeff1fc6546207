#!/usr/bin/env python3
"""Writes a zip archive with Python's zipfile, entry by entry, as a test asks.

usage: make_zip.py OUT.zip JSON   (or @FILE: the JSON read from FILE, for lists too long for an argument)

JSON is a list of entries, each an object with
  name    the stored name, kept exactly as given (traversal names included)
  data    text of the entry (default empty), or
  size    that many pseudo-random bytes, seeded by the name
  method  "stored", "deflated" (default) or "bzip2"
  date    [year, month, day, hour, minute, second] (default 2020-01-02 03:04:06)
  attr    external attributes (default 0: no directory bit even for "docs/")
An empty list writes an archive of just the end record.
"""
import json
import random
import sys
import zipfile

METHODS = {"stored": zipfile.ZIP_STORED, "deflated": zipfile.ZIP_DEFLATED, "bzip2": zipfile.ZIP_BZIP2}


def main():
    out, text = sys.argv[1], sys.argv[2]
    if text.startswith("@"):
        with open(text[1:], encoding="utf-8") as f:
            text = f.read()
    entries = json.loads(text)
    with zipfile.ZipFile(out, "w") as archive:
        for entry in entries:
            info = zipfile.ZipInfo(entry["name"], tuple(entry.get("date", [2020, 1, 2, 3, 4, 6])))
            info.compress_type = METHODS[entry.get("method", "deflated")]
            info.external_attr = entry.get("attr", 0)
            if "size" in entry:
                data = random.Random(entry["name"]).randbytes(entry["size"])
            else:
                data = entry.get("data", "").encode()
            archive.writestr(info, data)


if __name__ == "__main__":
    main()
