#!/usr/bin/env python3
"""Independent decoder of card-server packets, on python3-cryptography and struct.

Reads "KEY16HEX PACKETHEX" lines (the packet as sent, AES-128-ECB) and prints one line
each: magic version command length result gameid storeid serial fields, numbers in hex,
byte strings as hex."""
import struct
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

for line in sys.stdin:
    if not line.strip():
        continue
    key, data = (bytes.fromhex(x) for x in line.split())
    d = Cipher(algorithms.AES(key), modes.ECB()).decryptor()
    plain = d.update(data) + d.finalize()
    magic, version, command, length, result = struct.unpack_from("<5H", plain, 0)
    game = plain[10:16]
    (store,) = struct.unpack_from("<I", plain, 16)
    serial = plain[20:32]
    fields = plain[32:length] if length > 32 else b""
    print("%04x %04x %d %d %d %s %x %s %s" % (magic, version, command, length, result, game.hex(), store,
                                               serial.hex(), fields.hex()))
