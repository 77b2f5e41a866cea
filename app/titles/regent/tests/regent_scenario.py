#!/usr/bin/env python3
"""Decodes Regent scenario records (90 bytes each, packed most significant bit first) given as
files on the command line and prints, per record: the header bytes, the 53 card holders and
every logged move as seat/lock/revolution/new-trick followed by its card codes."""
import struct
import sys


class Bits:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def read(self, n):
        value = 0
        for _ in range(n):
            byte = self.data[self.pos // 8]
            value = (value << 1) | ((byte >> (7 - self.pos % 8)) & 1)
            self.pos += 1
        return value


for path in sys.argv[1:]:
    with open(path, "rb") as f:
        record = f.read()
    level, jokers, first = struct.unpack_from("<BBB", record, 0)
    given, received, count = struct.unpack_from("<BBB", record, 23)
    deal = Bits(record[3:23])
    holders = "".join(str(deal.read(3)) for _ in range(53))
    pad = deal.read(160 - 159)
    print(f"head {level} {jokers} {first} {given} {received} {count} pad {pad}")
    print("deal " + holders)
    moves = Bits(record[26:90])
    for _ in range(count):
        seat, lock, rev, new, n = moves.read(2), moves.read(1), moves.read(1), moves.read(1), moves.read(4)
        cards = [moves.read(6) for _ in range(n)]
        print(f"move {seat} {lock} {rev} {new} " + " ".join(str(c) for c in cards))
    print(f"bits {moves.pos}")
