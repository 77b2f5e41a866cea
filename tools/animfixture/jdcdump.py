#!/usr/bin/env python3
"""Independent reader of animation containers ("jdc"): header, chunk table, pools, names and element records.

Prints one line per item; a fault is printed as "error: ..." and the exit code is 1.
"""
import struct
import sys

MAGIC = 0x004A4443
KNOWN_UV = {20100618: (36, 2), 20101015: (68, 2), 20110325: (68, 3)}


def fail(text):
    print("error: " + text)
    sys.exit(1)


def triples(body, at, n, fmt):
    size = struct.calcsize("<" + fmt)
    return [struct.unpack_from("<" + fmt, body, at + i * size) for i in range(n)]


def show_triples(ts):
    return " ".join("%d/%d/%d" % t for t in ts)


def main(path):
    data = open(path, "rb").read()
    if len(data) < 8:
        fail("shorter than the header")
    magic, count = struct.unpack_from("<II", data, 0)
    if magic != MAGIC:
        fail("magic %08x" % magic)
    if 128 + 256 * count > len(data):
        fail("chunk table runs past the file")
    print("chunks %d" % count)
    entries = []
    for i in range(count):
        ctype, tag, size, offset = struct.unpack_from("<IIII", data, 128 + 256 * i)
        if offset + size > len(data):
            fail("chunk %d runs past the file" % i)
        entries.append((ctype, data[offset:offset + size]))
        print("chunk %d type %d tag %d size %d offset %d" % (i, ctype, tag, size, offset))
    new = count >= 2 and entries[1][0] == 10
    version = None
    if new and len(entries[1][1]) == 4:
        version = struct.unpack("<I", entries[1][1])[0]
    print("layouts %s version %s" % ("new" if new else "old", version))
    wide = "III" if new else "hHH"
    signed = "III" if new else "hhh"
    for i, (ctype, body) in enumerate(entries[1:], 1):
        if ctype in (1, 2, 3, 4, 5, 7, 8, 9):
            if len(body) < 4:
                fail("chunk %d has no count" % i)
            n = struct.unpack_from("<I", body, 0)[0]
        if ctype == 2:
            if 4 + 12 * n > len(body):
                fail("float keys past chunk")
            for k in range(n):
                v, t, f, m = struct.unpack_from("<ffHH", body, 4 + 12 * k)
                print("floatkey %d value %g tangent %g frame %d mode %d" % (k, v, t, f, m))
        elif ctype == 3:
            if 4 + 8 * n > len(body):
                fail("short keys past chunk")
            for k in range(n):
                t, v, fm = struct.unpack_from("<fhH", body, 4 + 8 * k)
                print("shortkey %d value %d tangent %g frame %d mode %d" % (k, v, t, fm & 0x3FFF, fm >> 14))
        elif ctype == 4:
            if 4 + 4 * n > len(body):
                fail("float samples past chunk")
            print("floatsamples " + " ".join("%g" % v for v in struct.unpack_from("<%df" % n, body, 4)))
        elif ctype == 5:
            if 4 + 2 * n > len(body):
                fail("short samples past chunk")
            print("shortsamples " + " ".join("%d" % v for v in struct.unpack_from("<%dh" % n, body, 4)))
        elif ctype == 6:
            names = body.split(b"\0")[:-1] if body.endswith(b"\0") else body.split(b"\0")[:-1]
            print("names " + " ".join(n.decode("latin-1") for n in names))
        elif ctype == 1:
            size = 156 if new else 96
            if 4 + size * n > len(body):
                fail("node records past chunk")
            for k in range(n):
                at = 4 + size * k
                ts = triples(body, at, 10, wide)
                fa = at + (120 if new else 60)
                flags = struct.unpack_from("<H", body, fa)[0]
                rot = struct.unpack_from("<4h", body, fa + 2)
                tr = struct.unpack_from("<3f", body, fa + 12)
                sc = struct.unpack_from("<3f", body, fa + 24)
                print("node %d flags %#x triples %s rotation %s translation %s scale %s" % (
                    k, flags, show_triples(ts), " ".join(map(str, rot)), " ".join("%g" % v for v in tr),
                    " ".join("%g" % v for v in sc)))
        elif ctype == 8:
            size = 280 if new else 184
            if 4 + size * n > len(body):
                fail("material records past chunk")
            for k in range(n):
                at = 4 + size * k
                ts = triples(body, at, 16, signed)
                if new:
                    ts = [(a, b & 0xFFFF, c & 0xFFFF) for a, b, c in ts]
                fa = at + (192 if new else 96)
                flags = struct.unpack_from("<H", body, fa)[0]
                op = struct.unpack_from("<f", body, fa + 4)[0]
                cols = struct.unpack_from("<20f", body, fa + 8)
                print("material %d flags %#x triples %s opacity %g colours %s" % (
                    k, flags, show_triples(ts), op, " ".join("%g" % v for v in cols)))
        elif ctype == 9:
            if not new or (version is not None and version < 20101015 and version != 20100618) or version is None:
                size, comps, fmt, wideflags = 24, 2, "hhh", False
            elif version in KNOWN_UV:
                size = KNOWN_UV[version][0]
                comps = 4 if size == 68 else 2
                fmt, wideflags = "III", size == 68
            else:
                print("uvoffsets %d unparsed" % n)
                continue
            if 4 + size * n > len(body):
                fail("uv records past chunk")
            for k in range(n):
                at = 4 + size * k
                ts = triples(body, at, comps, fmt)
                fa = at + struct.calcsize("<" + fmt) * comps
                flags = struct.unpack_from("<I" if wideflags else "<H", body, fa)[0]
                d = struct.unpack_from("<2f", body, fa + 4)
                print("uv %d size %d flags %#x triples %s defaults %g %g" % (k, size, flags, show_triples(ts), d[0], d[1]))
        elif ctype == 7:
            size = 164 if new else 104
            if 4 + size * n > len(body):
                fail("camera records past chunk")
            for k in range(n):
                at = 4 + size * k
                ts = triples(body, at, 10, wide)
                fa = at + (120 if new else 60)
                flags = struct.unpack_from("<H", body, fa)[0]
                d = struct.unpack_from("<10f", body, fa + 4)
                print("camera %d flags %#x triples %s defaults %s" % (k, flags, show_triples(ts),
                                                                      " ".join("%g" % v for v in d)))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: jdcdump.py FILE")
        sys.exit(2)
    main(sys.argv[1])
