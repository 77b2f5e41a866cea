#!/usr/bin/env python3
"""Reads a micaset output directory with its own object-stream, model-file and DDS readers (struct only)
and checks the example set field by field: an outside check of the bytes the writer stores."""
import struct
import subprocess
import sys
import tempfile
import os


def crc32_bzip2(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc ^ 0xFFFFFFFF


class Reader:
    def __init__(self, data):
        self.d, self.p = data, 0

    def take(self, fmt):
        v = struct.unpack_from("<" + fmt, self.d, self.p)
        self.p += struct.calcsize("<" + fmt)
        return v[0] if len(v) == 1 else v

    def name8(self):
        n = self.take("b")
        if n <= 0:
            return ""
        s = self.d[self.p:self.p + n - 1].decode()
        assert self.d[self.p + n - 1] == 0
        self.p += n
        return s


def read_stream(data):
    assert data[:4] == b"OBSX", data[:4]
    length, crc = struct.unpack_from("<II", data, 8)
    assert length == len(data) - 16 and len(data) % 32 == 0
    assert crc32_bzip2(data[16:16 + length]) == crc
    r = Reader(data)
    r.p = 16
    while r.take("b") != 0:
        n = r.take("h")
        r.p += n
    r.name8()  # database name
    libraries = []
    while True:
        n = r.name8()
        if not n:
            break
        libraries.append((n, r.take("i")))
    classes = [None]
    while True:
        n = r.name8()
        if not n:
            break
        flags, parent = r.take("b"), r.take("h")
        fields = []
        while True:
            f = r.name8()
            if not f:
                break
            fields.append((f, r.take("b"), r.take("h")))
        classes.append((n, parent, fields))
    while r.name8():
        r.take("h")
    while r.name8():
        pass
    count = r.take("h")
    objects = []
    for _ in range(count):
        ci, size = r.take("h"), r.take("i")
        objects.append((classes[ci][0], ci, data[r.p:r.p + size]))
        r.p += size
    return libraries, classes, objects


def track(r, kind):
    loop, n = r.take("B"), r.take("I")
    keys = []
    for _ in range(n):
        value = r.take({"f": "f", "i": "i", "c": "I"}[kind])
        keys.append((value,) + r.take("iiff"))
    return loop, keys


def fields_of(classes, ci, payload, tracks):
    """Field values by name, walking the class and its parents as a stream stores them."""
    r = Reader(payload)
    out = {}
    while ci:
        name, parent, fields = classes[ci]
        for fname, _, size in fields:
            if fname in tracks:
                out[fname] = track(r, tracks[fname])
                continue
            if size == 0:
                n = r.take("i")
                out[fname] = payload[r.p:r.p + n]
                r.p += n
            else:
                out[fname] = payload[r.p:r.p + size]
                r.p += size
        ci = parent
    assert r.p == len(payload), (classes[ci], r.p, len(payload))
    return out


MOTION_TRACKS = dict([(n, "f") for n in ("_trans_x", "_trans_y", "_rotate", "_scale_x", "_scale_y")] +
                     [(n, "c") for n in ("_material", "_vertex0", "_vertex1", "_vertex2", "_vertex3")] +
                     [(n, "i") for n in ("_hide", "_pattern", "_user0", "_user1", "_user2")])


def check_example(folder):
    data = open(os.path.join(folder, "example.mcn"), "rb").read()
    libraries, classes, objects = read_stream(data)
    assert ("mica", 1000) in libraries, libraries
    names = [c[0] for c in classes[1:]]
    for n in ("mica::Scene", "mica::Family", "mica::Face", "mica::Cast", "mica::AnimBank", "mica::Motion"):
        assert n in names, n
    motion = classes[names.index("mica::Motion") + 1]
    assert [f[0] for f in motion[2]][:3] == ["_trans_x", "_trans_y", "_rotate"]
    assert all(size == 12 for fname, _, size in motion[2] if fname in MOTION_TRACKS)
    assert objects[0][0] == "mica::Scene"
    faces = [fields_of(classes, ci, p, {}) for n, ci, p in objects if n == "mica::Face"]
    casts = [fields_of(classes, ci, p, {}) for n, ci, p in objects if n == "mica::Cast"]
    motions = [fields_of(classes, ci, p, MOTION_TRACKS) for n, ci, p in objects if n == "mica::Motion"]
    assert struct.unpack("<i", faces[0]["_casttype"]) == (2,)
    assert faces[0]["_active"] == b"\xff"
    assert struct.unpack("<ii", faces[0]["_size"]) == (64, 64)
    assert struct.unpack("<i", faces[0]["_pat"][:4]) == (2,)
    assert struct.unpack("<iiii", faces[0]["_pat"][4:]) == (0, 0, 0, 1)
    assert faces[1]["_text"] == struct.pack("<h", 6) + b"HELLO\0"
    assert struct.unpack("<ff", casts[0]["_trans"]) == (320.0, 240.0)
    assert struct.unpack("<ff", casts[0]["_pivot"]) == (32.0, 32.0)
    assert struct.unpack("<i", casts[0]["_attr"]) == (31,)
    assert struct.unpack("<iiii", casts[0]["_parent"] + casts[0]["_child"] + casts[0]["_next"] + casts[0]["_prev"]) == (-1, 1, -1, -1)
    assert struct.unpack("<i", casts[1]["_parent"]) == (0,)
    loop, keys = motions[0]["_rotate"]
    assert loop == 0xFF and keys == [(0.0, 1, 0, 0.0, 0.0), (360.0, 1, 60, 0.0, 0.0)], (loop, keys)
    assert motions[0]["_pattern"] == (0, [(0, 2, 0, 0.0, 0.0), (1, 2, 30, 0.0, 0.0)])
    assert motions[1]["_material"][1][1][0] == 0x80FFFFFF
    assert motions[0]["_trans_x"] == (0, [])

    crops = open(os.path.join(folder, "example.mcr"), "rb").read()
    libraries, classes, objects = read_stream(crops)
    assert objects[0][0] == "mica::TexCrops"
    lists = [fields_of(classes, ci, p, {}) for n, ci, p in objects if n == "mica::CropList"]
    assert struct.unpack("<i", lists[0]["_id"]) == (0,)
    data = lists[0]["_data"]
    assert struct.unpack_from("<i", data) == (2,)
    assert struct.unpack_from("<iffff", data, 4 + 20) == (1, 0.5, 0.0, 1.0, 1.0)

    model = open(os.path.join(folder, "example.tpo"), "rb").read()
    assert model[:4] == bytes([0x41, 0x5A, 0x50, 0x54])
    count = struct.unpack_from("<I", model, 4)[0]
    assert count == 2
    chunks = {}
    for i in range(count):
        entry = 128 + 1024 * i
        name = model[entry:entry + 512].split(b"\0")[0].decode()
        size, offset = struct.unpack_from("<II", model, entry + 520)
        chunks[name] = model[offset:offset + size]
    read_stream(chunks["database"])
    dds = chunks["example.dds"]
    assert dds[:4] == b"DDS " and struct.unpack_from("<III", dds, 8) == (0x100F, 64, 128)
    assert struct.unpack_from("<I", dds, 84 + 4) == (32,)
    # Pixel (1, 1) lies on crop 0's outline, (70, 40) inside crop 1's box.
    def pixel(x, y):
        return struct.unpack_from("<I", dds, 128 + 4 * (y * 128 + x))[0]
    assert pixel(0, 0) == 0xFFFFFFFF, hex(pixel(0, 0))
    assert pixel(70, 40) == 0xFF2980B9, hex(pixel(70, 40))


def main():
    tool, example = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        for folder in (first, second):
            subprocess.run([tool, example, folder], check=True)
        for name in sorted(os.listdir(first)):
            assert open(os.path.join(first, name), "rb").read() == open(os.path.join(second, name), "rb").read(), name
        check_example(first)
    print("micaset output checked")


if __name__ == "__main__":
    main()
