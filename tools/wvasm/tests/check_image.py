#!/usr/bin/env python3
"""Reads a wvasm image with struct alone: chunks, the pointer-offset list, the directory and the names."""
import struct
import subprocess
import sys
import tempfile


def main():
    wvasm, source = sys.argv[1], sys.argv[2]
    with tempfile.NamedTemporaryFile(suffix=".wvi") as out:
        subprocess.run([wvasm, source, out.name], check=True)
        data = open(out.name, "rb").read()

    def u32(at):
        return struct.unpack_from("<I", data, at)[0]

    def text(at):
        end = data.index(b"\0", at)
        return data[at:end].decode("latin-1")

    # Chunks: tag, data size, header size; the next starts at chunk + header + data.
    tags, at = [], 0
    while True:
        tag = data[at:at + 4]
        tags.append(tag)
        if tag == b"EOFC":
            break
        at += u32(at + 8) + u32(at + 4)
    assert tags == [b"WVRS", b"POF0", b"WDAT", b"EOFC"], tags
    assert at + 12 == len(data)

    header = struct.unpack_from("<16H", data, 32)
    modules, globals_ = header[12], header[13]
    (code_off, code_words, const_off, const_count, str_off, str_count, pool_off, pool_size,
     mod_off, glob_off, glob_count, name_off) = struct.unpack_from("<12I", data, 64)
    assert (modules, globals_) == (2, 2), (modules, globals_)
    assert text(name_off) == "seed"

    # The pointer-offset list: every listed word is an offset inside the image.
    pof = 112 + u32(112 + 8)
    length, i, position, pointers = u32(pof), 4, 0, []
    while i < length:
        b = data[pof + i]
        top = b >> 6
        if top == 0:
            break
        size = {1: 1, 2: 2, 3: 4}[top]
        value = b & 0x3F
        for k in range(1, size):
            value = value << 8 | data[pof + i + k]
        i += size
        position += value * 4
        pointers.append(position)
    assert 64 + 44 in pointers, "the script name is listed"
    for p in pointers:
        assert u32(p) < len(data)

    names = [text(u32(mod_off + 16 * m)) for m in range(modules)]
    starts = [u32(mod_off + 16 * m + 8) for m in range(modules)]
    assert names == ["main", "helper"], names
    assert starts[0] == 0 and 0 < starts[1] < code_words
    assert struct.unpack_from("<H", data, code_off)[0] == 36  # LOCAL
    assert [text(pool_off + u32(str_off + 4 * s)) for s in range(str_count)] == ["text"]
    assert text(u32(glob_off)) == "g" and struct.unpack_from("<H", data, glob_off + 4)[0] == 2
    assert const_count >= 4
    print("image ok:", len(data), "bytes")


if __name__ == "__main__":
    main()
