#!/usr/bin/env python3
"""Lists a zip archive with Python's zipfile, one line per entry:
NAME<TAB>SIZE<TAB>YYYY-MM-DD HH:MM:SS, after checking every entry's CRC.
Exits 1 when an entry fails its check.

usage: list_zip.py ARCHIVE
"""
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as archive:
    if archive.testzip() is not None:
        sys.exit(1)
    for info in archive.infolist():
        y, mo, d, h, mi, s = info.date_time
        print(f"{info.filename}\t{info.file_size}\t{y:04d}-{mo:02d}-{d:02d} {h:02d}:{mi:02d}:{s:02d}")
