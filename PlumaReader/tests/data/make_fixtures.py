#!/usr/bin/env python3
"""Writes the Intel HEX firmware fixtures of the driver tests (run from this folder)."""


def record(address, data, kind=0):
    body = bytes([len(data), address >> 8 & 0xFF, address & 0xFF, kind]) + bytes(data)
    check = (-sum(body)) & 0xFF
    return ":" + (body + bytes([check])).hex().upper() + "\n"


def image(hardware, firmware, size):
    # Version texts at byte 104 of the image, the rest filler.
    img = bytearray((i * 7 + 3) & 0xFF or 1 for i in range(104))
    img += hardware.encode() + b"\0" + firmware.encode() + b"\0"
    while len(img) < size:
        img.append(0x5A)
    return bytes(img)


def write(name, img, per_line=16, tamper=None):
    lines = [record(i, img[i:i + per_line]) for i in range(0, len(img), per_line)]
    lines.append(":00000001FF\n")
    if tamper:
        lines = tamper(lines)
    with open(name, "w") as f:
        f.writelines(lines)


VALID = image("QX47-HW-2", "QX47 FW V1.20", 160)
write("unit_valid.hex", VALID)
write("unit_badsum.hex", VALID, tamper=lambda l: l[:3] + [l[3][:-3] + "00\n"] + l[4:])
write("unit_longline.hex", VALID, tamper=lambda l: l[:2] + [record(0x20, VALID[32:49])] + l[3:])
write("unit_toomany.hex", image("QX47-HW-2", "QX47 FW V1.20", 350 * 2), per_line=2)
# Under 208 bytes: the firmware text runs to the end of the image without its NUL.
short = bytearray(image("HW1", "FW2", 0))[:-1] + b"XXXX"
write("unit_short.hex", bytes(short))
write("led/615_30927_1_01.hex", bytes(range(1, 65)))
