#!/usr/bin/env python3
"""Builds the extraction benchmark's source tree: about 2,000 small files of
1-50 KB in nested folders and ten files of 5-20 MB, half text and half random
binary. Deterministic (fixed seed). With --text, every file is text (the
same folders, counts and size ranges): a corpus that nothing should be stored in.

usage: make_corpus.py [--text] FOLDER
"""
import os
import random
import sys

WORDS = ("package bundle entry archive folder manifest agent storage event device host "
         "update module version checksum deflate stream buffer record index").split()


def text_block(rng, size):
    out, length = [], 0
    while length < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 14))) + "\n"
        out.append(line)
        length += len(line)
    return "".join(out).encode()[:size]


def main():
    args = sys.argv[1:]
    text_only = "--text" in args
    root = [a for a in args if a != "--text"][0]
    rng = random.Random(20261212)
    # A pool of text to cut pieces from keeps the build fast.
    pool = text_block(rng, 4 << 20)
    folders = [""]
    for a in range(8):
        folders.append(f"mod{a}")
        for b in range(4):
            folders.append(f"mod{a}/sub{b}")
            for c in range(2):
                folders.append(f"mod{a}/sub{b}/leaf{c}")
    for i in range(2000):
        size = rng.randint(1 << 10, 50 << 10)
        if i % 2 or text_only:
            start = rng.randint(0, len(pool) - size)
            data, ext = pool[start:start + size], ".txt"
        else:
            data, ext = rng.randbytes(size), ".bin"
        path = os.path.join(root, folders[i % len(folders)], f"file{i:04d}{ext}")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.makedirs(os.path.join(root, "large"), exist_ok=True)
    for i in range(10):
        size = rng.randint(5 << 20, 20 << 20)
        with open(os.path.join(root, "large", f"big{i}.{'log' if i % 2 else 'img'}"), "wb") as f:
            left = size
            while left:
                n = min(left, 1 << 20)
                if i % 2 or text_only:
                    start = rng.randint(0, len(pool) - n)
                    f.write(pool[start:start + n])
                else:
                    f.write(rng.randbytes(n))
                left -= n


if __name__ == "__main__":
    main()
