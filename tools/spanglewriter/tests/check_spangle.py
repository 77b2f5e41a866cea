#!/usr/bin/env python3
"""Reads the spangle images the writer lays out from example.sgl with struct alone and checks every field."""
import os
import struct
import subprocess
import sys
import tempfile

VERSION = 0x77CFDF9E


def words(b, off, n):
    return struct.unpack_from("<%dI" % n, b, off)


def pointer_positions(b):
    data_size, header = words(b, 4, 2)
    pof = header + data_size
    assert b[pof:pof + 4] == b"POF0", "no pointer list"
    start = pof + 12
    length = words(b, start, 1)[0]
    pos, i, out = 0, 4, []
    while i < length:
        c = b[start + i]
        top = c >> 6
        if top == 0:
            break
        n = {1: 1, 2: 2, 3: 4}[top]
        v = c & 0x3F
        for k in range(1, n):
            v = v << 8 | b[start + i + k]
        i += n
        pos += v * 4
        out.append(pos)
    return out


def check_pointers(b):
    for p in pointer_positions(b):
        target = words(b, p, 1)[0]
        assert 0 < target < len(b), "pointer at %d leaves the image" % p


def main():
    writer, description = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as d:
        prefix = os.path.join(d, "t")
        subprocess.run([writer, description, prefix], check=True)
        brnc = open(prefix + ".brnc", "rb").read()
        brrc = open(prefix + ".brrc", "rb").read()
        fils = open(prefix + ".brm", "rb").read()

    assert brnc[:4] == b"BRNC" and brrc[:4] == b"BRRC" and fils[:4] == b"FILS"
    check_pointers(brnc)
    check_pointers(brrc)
    data = words(brnc, 8, 1)[0]
    version, base, _, count = words(brnc, data, 4)
    assert version == VERSION and count == 2, (hex(version), count)
    e0 = words(brnc, base, 24)
    e1 = words(brnc, base + 96, 24)
    assert e0[0:4] == (5, 7, 0x200, 10), e0[0:4]
    assert e0[5] == 2 and e0[20] == base + 96 and e0[21] == 0
    assert words(brnc, e0[8], e0[9]) == (4, 9)
    s0 = words(brnc, e0[4], 8)
    assert s0[0:5] == (10, 1, 0, 0xFFFFFFFF, 11) and s0[6] == 1
    cmd = struct.unpack_from("<II4f", brnc, s0[5])
    assert cmd == (3, 42, 0.0, 0.0, 5.0, 0.0), cmd
    s1 = words(brnc, e0[4] + 32, 8)
    assert s1[0:3] == (11, 0, 2) and s1[6] == 0
    assert e1[0] == 10014 and e1[3] == 0xFFFFFFFF
    group = words(brnc, e1[15], 5)
    assert group[0] == 600 and group[3] == 3 and group[4] == 0
    assert words(brnc, group[2], 6) == (0, 1, 1, 2, 0, 1)

    data = words(brrc, 8, 1)[0]
    version, base, count = words(brrc, data, 3)
    assert version == VERSION and count == 2
    assert words(brrc, base, 8) == (1, 2, 3, 4, 5, 6, 7, 8)

    # The file set names its first nested image in the further-data word.
    first = words(fils, 20, 1)[0]
    assert fils[first:first + 4] == b"BRNC"
    assert fils[first:first + len(brnc) - 12] == brnc[:-12]
    assert fils[-len(brrc):] == brrc
    print("spangle images read back")


if __name__ == "__main__":
    main()
