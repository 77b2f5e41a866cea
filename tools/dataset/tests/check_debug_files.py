#!/usr/bin/env python3
"""Reads the debug scenes' generated files with readers of their own (struct, the model and animation dump
scripts) and checks what the debug objects rely on.

check_debug_files.py DATA_DIR SOURCE_DIR
"""
import os
import struct
import subprocess
import sys

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def dump(script, path):
    run = subprocess.run([sys.executable, script, path], capture_output=True, text=True)
    check(run.returncode == 0, "%s %s: %s" % (os.path.basename(script), path, run.stdout[-300:]))
    return run.stdout


def texture(path):
    data = open(path, "rb").read()
    magic, size, flags, height, width, pitch = struct.unpack_from("<4sIIIII", data, 0)
    check(magic == b"DDS " and size == 124, "texture: no DDS header")
    check((width, height) == (1024, 1024), "texture: %dx%d, not 1024x1024" % (width, height))
    pf_size, pf_flags, fourcc, bits, r, g, b, a = struct.unpack_from("<II4sIIIII", data, 76)
    check(pf_size == 32 and bits == 32 and (r, g, b, a) == (0xFF0000, 0xFF00, 0xFF, 0xFF000000),
          "texture: not A8R8G8B8")
    check(len(data) >= 128 + 1024 * 1024 * 4, "texture: %d bytes, short of one level" % len(data))

    def pixel(x, y):
        return struct.unpack_from("<I", data, 128 + (y * 1024 + x) * 4)[0]

    # The 2D test shows (0, 0) to (400, 512): one panel of one colour there, another beside it.
    check(pixel(20, 20) == 0xFF2980B9, "texture: the shown part is %#x at (20, 20)" % pixel(20, 20))
    check(pixel(600, 20) != pixel(20, 20), "texture: the part beside the shown one looks the same")


def movie(path):
    data = open(path, "rb").read()
    check(data[:4] == b"\x00\x00\x01\xba", "movie: no MPEG pack header at the start")
    at = data.find(b"\x00\x00\x01\xb3")
    check(at >= 0, "movie: no sequence header")
    if at >= 0:
        w = (data[at + 4] << 4) | (data[at + 5] >> 4)
        h = ((data[at + 5] & 0x0F) << 8) | data[at + 6]
        check((w, h) == (640, 480), "movie: %dx%d, not 640x480" % (w, h))
    check(data.count(b"\x00\x00\x01\x00") >= 4, "movie: fewer than 4 pictures")


def effect(path):
    data = open(path, "rb").read()
    check(data[:4] == b"FILS", "flame: not a file set")
    check(data.find(b"BRNC") > 0 and data.find(b"BRRC") > 0, "flame: the entry or resource image is missing")


def main():
    data_dir, source = sys.argv[1], sys.argv[2]
    graphic = os.path.join(data_dir, "test", "graphic")
    model = dump(os.path.join(source, "tools", "modelfixture", "tpodump.py"), os.path.join(graphic, "umbel.tpo"))
    check("_fullName = 'umbel/root'" in model or "umbel/root" in model, "model: no node umbel/root")
    anim = dump(os.path.join(source, "tools", "animfixture", "jdcdump.py"), os.path.join(graphic, "umbel.jdc"))
    names = [l for l in anim.splitlines() if l.startswith("names ")]
    check(names == ["names umbel/root"], "animation: names %s, not the model's node" % names)
    check(any(l.startswith("node 0 ") for l in anim.splitlines()), "animation: no node record")
    texture(os.path.join(graphic, "1024x1024.dds"))
    effect(os.path.join(graphic, "flame.brm"))
    movie(os.path.join(data_dir, "test", "movie", "test1.sfd"))
    for f in failures:
        print("error: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
