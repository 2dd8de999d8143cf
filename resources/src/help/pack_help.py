#!/usr/bin/env python3
"""Packs the user manual (this folder: help_glossary.htm and images/) into
resources/help/help.pak, the pack the program unpacks into its help folder.

Entry after entry: the relative file name (4-byte little-endian byte count, then UTF-16LE),
a 4-byte little-endian size N, then N bytes of the file's content as a zlib stream."""
import os
import struct
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "..", "help", "help.pak")
files = []
for root, _dirs, names in os.walk(here):
    for name in sorted(names):
        if name.endswith(".py"):
            continue
        full = os.path.join(root, name)
        rel = os.path.relpath(full, here).replace(os.sep, "/")
        files.append((rel, full))
files.sort()
pack = bytearray()
for rel, full in files:
    encoded = rel.encode("utf-16-le")
    with open(full, "rb") as f:
        content = zlib.compress(f.read(), 9)
    pack += struct.pack("<I", len(encoded)) + encoded + struct.pack("<I", len(content)) + content
with open(out + ".tmp", "wb") as f:
    f.write(pack)
os.replace(out + ".tmp", out)
print("%s: %d files, %d bytes" % (os.path.relpath(out), len(files), len(pack)), file=sys.stderr)
