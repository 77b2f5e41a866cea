#!/usr/bin/env python3
"""Object-stream dump and checker, written from the file format alone.

Prints a stream's header, information texts, libraries, classes with their
fields, symbols, outside names and objects with their field data, and checks
on the way: the magic, the payload length, the CRC-32/BZIP2 checksum, that
every object and field uses exactly the bytes its size announces, and the
zero padding to 32 bytes. A file in the LZW stream format ("OS", 2, 0) is
unpacked first. Exit status 1 with a message on the first fault.

usage: obsdump.py FILE        (- for standard input)
"""
import struct
import sys


class Fault(Exception):
    pass


def crc32_bzip2(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else (crc << 1)
            crc &= 0xFFFFFFFF
    return crc ^ 0xFFFFFFFF


def lzw_unpack(data):
    """The LZW stream format: 9- to 12-bit codes, most significant bit first."""
    if len(data) < 4 or data[0] != 0x4F or data[1] != 0x53 or data[2] != 2:
        raise Fault("not an LZW stream")
    bits = ''.join(format(b, '08b') for b in data[4:])
    at, width = 0, 9
    table = [bytes([i]) for i in range(256)]
    out = bytearray()
    previous = None
    while at + width <= len(bits):
        code = int(bits[at:at + width], 2)
        at += width
        if previous is None:
            if code > 255:
                raise Fault("LZW: first code %d" % code)
            entry = table[code]
        elif code < len(table):
            entry = table[code]
        elif code == len(table):
            entry = previous + previous[:1]
        else:
            raise Fault("LZW: code %d above the next free code %d" % (code, len(table)))
        out += entry
        if previous is not None:
            if len(table) == 4094:
                # The dictionary is full: start again; the next code adds nothing.
                table = [bytes([i]) for i in range(256)]
                width = 9
                if at + width > len(bits):
                    break
                code = int(bits[at:at + width], 2)
                at += width
                if code > 255:
                    raise Fault("LZW: code %d after a reset" % code)
                entry = table[code]
                out += entry
            else:
                table.append(previous + entry[:1])
                if len(table) + 1 == (1 << width):
                    width += 1
        previous = entry
    return bytes(out)


class Reader:
    def __init__(self, data, order):
        self.data, self.at, self.order = data, 0, order

    def take(self, n):
        if n < 0 or self.at + n > len(self.data):
            raise Fault("payload ends at %d, %d more bytes wanted at %d" % (len(self.data), n, self.at))
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def s8(self):
        return struct.unpack('b', self.take(1))[0]

    def s16(self):
        return struct.unpack(self.order + 'h', self.take(2))[0]

    def s32(self):
        return struct.unpack(self.order + 'i', self.take(4))[0]

    def text(self, wide=False):
        n = self.s16() if wide else self.s8()
        if n < 0:
            raise Fault("negative name length %d at %d" % (n, self.at))
        if n == 0:
            return None
        raw = self.take(n)
        if raw[-1] != 0:
            raise Fault("name without its NUL at %d" % self.at)
        return raw[:-1].decode('latin-1')


def show(raw, order):
    text = raw.hex()
    if len(raw) == 2:
        text += " (%d)" % struct.unpack(order + 'h', raw)[0]
    elif len(raw) == 4:
        text += " (%d)" % struct.unpack(order + 'i', raw)[0]
    return text


def dump(data, out):
    if data[:2] == b'OS' and len(data) >= 4 and data[2] == 2:
        data = lzw_unpack(data)
        out.append("lzw unpacked %d bytes" % len(data))
    if len(data) < 16:
        raise Fault("%d bytes: shorter than the 16-byte prefix" % len(data))
    magic = data[:4]
    if magic == b'OBSX':
        order, word = '<', 'little-endian'
    elif magic == b'XSBO':
        order, word = '>', 'big-endian'
    else:
        raise Fault("bad magic %r" % magic)
    major, minor, length, crc = struct.unpack(order + 'hhII', data[4:16])
    out.append("magic %s %s, version %d.%d" % (magic.decode(), word, major, minor))
    if 16 + length != len(data):
        raise Fault("payload length %d, file has %d bytes after the prefix" % (length, len(data) - 16))
    if len(data) % 32 != 0:
        raise Fault("stream length %d is not a multiple of 32" % len(data))
    payload = data[16:]
    actual = crc32_bzip2(payload)
    if actual != crc:
        raise Fault("checksum 0x%08x, payload gives 0x%08x" % (crc, actual))
    out.append("payload %d bytes, checksum 0x%08x ok" % (length, crc))

    r = Reader(payload, order)
    while True:
        tag = r.s8()
        if tag == 0:
            break
        if not 1 <= tag <= 7:
            raise Fault("information tag %d" % tag)
        out.append("info %d %r" % (tag, r.text(wide=True) or ""))
    out.append("database %r" % (r.text() or ""))
    while True:
        name = r.text()
        if name is None:
            break
        out.append("library %s %d" % (name, r.s32()))
    classes = [None]
    while True:
        name = r.text()
        if name is None:
            break
        flags, parent = r.s8(), r.s16()
        if not 0 <= parent < len(classes):
            raise Fault("class %s: parent %d is not an earlier class" % (name, parent))
        fields = []
        while True:
            field = r.text()
            if field is None:
                break
            fields.append((field, r.s8(), r.s16()))
        classes.append((name, parent, fields))
        out.append("class %d %s flags %d parent %d" % (len(classes) - 1, name, flags, parent))
        for field, fflags, size in fields:
            out.append("  field %s flags %d size %d" % (field, fflags, size))
    while True:
        name = r.text()
        if name is None:
            break
        out.append("symbol %s -> object %d" % (name, r.s16() - 10001))
    outside = 0
    while True:
        name = r.text()
        if name is None:
            break
        out.append("outside %d %s" % (outside, name))
        outside += 1
    count = r.s16()
    out.append("objects %d" % count)
    for oid in range(count):
        index, size = r.s16(), r.s32()
        if not 1 <= index < len(classes):
            raise Fault("object %d: class index %d" % (oid, index))
        start = r.at
        out.append("object %d %s size %d" % (oid, classes[index][0], size))
        c = index
        while c != 0:
            name, parent, fields = classes[c]
            for field, _, stored in fields:
                n = stored if stored != 0 else r.s32()
                raw = r.take(n)
                out.append("  %s.%s %s%s" % (name, field, "" if stored else "[%d] " % n, show(raw, order)))
            c = parent
        if r.at - start != size:
            raise Fault("object %d: size %d, fields use %d" % (oid, size, r.at - start))
    rest = payload[r.at:]
    if any(rest) or len(rest) > 31:
        raise Fault("%d bytes after the objects are not padding" % len(rest))
    out.append("padding %d" % len(rest))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    data = sys.stdin.buffer.read() if argv[1] == '-' else open(argv[1], 'rb').read()
    out = []
    try:
        dump(data, out)
    except Fault as fault:
        print("\n".join(out))
        print("error: %s" % fault)
        return 1
    print("\n".join(out))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
