#!/usr/bin/env python3
"""Compares the compressed data of a zip archive with what zlib makes of the
same entries at level 6 (raw deflate, 32 KiB window, memLevel 8: the
parameters minizip and libarchive use). Prints both totals and their ratio,
for all entries and for the deflated ones.

usage: deflate_size.py ARCHIVE
"""
import sys
import zipfile
import zlib


def main():
    ours = zlib6 = 0
    with zipfile.ZipFile(sys.argv[1]) as archive:
        for info in archive.infolist():
            data = archive.read(info)
            c = zlib.compressobj(6, zlib.DEFLATED, -15, 8)
            zlib6 += len(c.compress(data)) + len(c.flush())
            ours += info.compress_size
    print(f"entry data: {ours:,} bytes; zlib -6 of the same entries: {zlib6:,} bytes; ratio {ours / zlib6:.5f}")


if __name__ == "__main__":
    main()
