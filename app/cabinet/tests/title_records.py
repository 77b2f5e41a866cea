#!/usr/bin/env python3
"""Reads the titles' packed records with Python struct, from formats written out of the
record tables by hand. For each record file NAME.bin in the folder given, prints
NAME followed by offset:width:value for every primitive field in record order (--cards: the
card titles\' records)."""
import re
import struct
import sys

TRY = "HIIIIBB4B"  # double-up try record, 24 bytes
FORMATS = {
    "meter head": "<12Q3I2Q2IQ2I",
    "day record": "<QIIII",
    "double-up try": "<" + TRY,
    "attendant pay": "<QIB",
    "zpr common": "<40I5I5B15BBIBIII4B4B",
    "zpr meter tail": "<820x6Q5Q5Q5Q9Q",
    "zpr entry": "<QQBB5I20B" + TRY * 8 + "IIIIQI",
    "nct common": "<5BBIBIII4B4BB3BB3BBH3B3B3BHB3B3BBHH12BB",
    "nct meter tail": "<820x6Q3Q3Q3Q9Q",
    "nct entry": "<QQBBIII5B" + TRY * 8 + "IIIIQI",
    "msc common": "<IBI17IBIBIII4B4B",
    "msc meter tail": "<820x10Q7Q7Q7Q9Q",
    "msc entry": "<QQHI17I" + TRY * 8 + "IIIIQI",
}
SCENARIO = "BBB20BBBB64B"  # Regent scenario record, 90 bytes
DCP_TRY = "HIIIIBBI"  # Deca poker double-up try record, 24 bytes
CARD_FORMATS = {
    "rgn common": "<BBBBIBBBBB8B10B2B10I4B" + SCENARIO + "20B",
    "rgn scenario": "<" + SCENARIO,
    "rgn meter tail": "<820x10Q30Q30Q16I",
    "rgn entry": "<QQHI" + SCENARIO + "168BIIIIQI",
    "dcp common": "<BBBIB3B10IIB3B10IIB125I125IBIBIIIII",
    "dcp meter tail": "<820x18Q",
    "dcp double-up try": "<" + DCP_TRY,
    "dcp entry": "<QQBBBBIB3B10I" + DCP_TRY * 8 + "IIIIQI",
}
SIZES = {"B": 1, "H": 2, "I": 4, "Q": 8}


def fields(fmt):
    offset = 0
    for count, code in re.findall(r"(\d*)([xBHIQ])", fmt[1:]):
        n = int(count) if count else 1
        if code == "x":
            offset += n
            continue
        for _ in range(n):
            yield offset, SIZES[code]
            offset += SIZES[code]


# Fields of real block images that the blocks' own operations wrote.
BLOCK_FIELDS = {
    "zpr_common": [("pools of rate row 5", "<5I", 100)],
    "zpr_meter": [("total bet, total win", "<QQ", 16),
                  ("last update, valid days", "<QII", 132),
                  ("log 0 today", "<QIIII", 148),
                  ("log 1 today", "<QIIII", 172),
                  ("log 0 yesterday", "<QIIII", 196)],
    "nct_lastgame": [("newest hand pay", "<QIB", 2805), ("second hand pay", "<QIB", 2818)],
    "msc_common": [("generator", "<I17I", 5)],
}


def blocks(folder):
    for name, items in BLOCK_FIELDS.items():
        with open(f"{folder}/{name}.bin", "rb") as f:
            data = f.read()
        for label, fmt, offset in items:
            values = struct.unpack_from(fmt, data, offset)
            print(f"{name}|{label}|" + " ".join(str(v) for v in values))


def main():
    if sys.argv[1] == "--blocks":
        blocks(sys.argv[2])
        return
    formats = FORMATS
    if sys.argv[1] == "--cards":
        formats = CARD_FORMATS
        sys.argv.pop(1)
    folder = sys.argv[1]
    for name, fmt in formats.items():
        with open(f"{folder}/{name.replace(' ', '_')}.bin", "rb") as f:
            data = f.read()
        if len(data) != struct.calcsize(fmt):
            print(f"{name} size {len(data)} != {struct.calcsize(fmt)}")
            continue
        values = struct.unpack(fmt, data)
        items = [f"{o}:{w}:{v}" for (o, w), v in zip(fields(fmt), values)]
        print(name + "|" + " ".join(items))


main()
