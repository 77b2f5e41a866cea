#!/usr/bin/env python3
"""Independent reference for the card system's procedures, on python3-cryptography.

Reads one request per line on stdin and prints one answer per line:
  access TAG KEY PLAIN7 PREFIX PERM(comma list) ADDEND INDEX -> BLOCK16 DIGITS20
  mac MASTER24 ID16 CHALLENGE16                              -> MACBLOCK8
  aes KEY16 PLAIN16                                          -> CIPHER16
All values are hex except PREFIX, PERM, ADDEND and INDEX.
"""
import sys
import warnings

warnings.filterwarnings("ignore")
from cryptography.hazmat.primitives.ciphers import Cipher, modes  # noqa: E402

try:
    from cryptography.hazmat.decrepit.ciphers.algorithms import Blowfish, TripleDES
except ImportError:
    from cryptography.hazmat.primitives.ciphers.algorithms import Blowfish, TripleDES
from cryptography.hazmat.primitives.ciphers.algorithms import AES  # noqa: E402


def ecb(alg, data):
    e = Cipher(alg, modes.ECB()).encryptor()
    return e.update(data) + e.finalize()


def swap_halves(b):
    # The card system stores the Blowfish halves as little-endian words.
    return b[3::-1] + b[7:3:-1]


def access(tag, key, plain, prefix, perm, addend, index):
    check = 0
    for x in plain:
        check ^= x
    block = bytes([0, 2]) + tag + swap_halves(ecb(Blowfish(key), swap_halves(plain + bytes([check]))))
    bits = format(plain[0] % 11, "04b") + "".join(format(x, "08b") for x in plain[1:7]) + format(index, "04b")
    assert len(bits) == 56
    out = "".join(bits[p] for p in perm)
    total = (int(out, 2) + addend) % 10 ** 17
    return block.hex() + " " + prefix + "%017d" % total


def tdes(key, block):
    return ecb(TripleDES(key), block)


def mac(master, ident, challenge):
    # Card key: a CMAC-style derivation under the master key.
    l_value = int.from_bytes(tdes(master, bytes(8)), "big")
    k1 = (l_value << 1) & (2 ** 64 - 1)
    if l_value >> 63:
        k1 ^= 0x1B
    k1 = k1.to_bytes(8, "big")
    m2 = bytes(a ^ b for a, b in zip(ident[8:], k1))
    halves = []
    for flip in (0, 0x80):
        m1 = bytes([ident[0] ^ flip]) + ident[1:8]
        first = tdes(master, m1)
        halves.append(tdes(master, bytes(a ^ b for a, b in zip(first, m2))))
    r = lambda b: b[::-1]
    ck = r(halves[0]) + r(halves[1]) + r(halves[0])
    rc1, rc2 = r(challenge[:8]), r(challenge[8:])
    sk1 = tdes(ck, rc1)
    sk2 = tdes(ck, bytes(a ^ b for a, b in zip(sk1, rc2)))
    sk = sk1 + sk2 + sk1
    chain = rc1
    for part in (ident[:8], ident[8:]):
        chain = tdes(sk, bytes(a ^ b for a, b in zip(r(part), chain)))
    return r(chain).hex()


for line in sys.stdin:
    f = line.split()
    if not f:
        continue
    if f[0] == "access":
        perm = [int(x) for x in f[5].split(",")]
        print(access(bytes.fromhex(f[1]), bytes.fromhex(f[2]), bytes.fromhex(f[3]), f[4], perm, int(f[6]), int(f[7])))
    elif f[0] == "mac":
        print(mac(bytes.fromhex(f[1]), bytes.fromhex(f[2]), bytes.fromhex(f[3])))
    elif f[0] == "aes":
        print(ecb(AES(bytes.fromhex(f[1])), bytes.fromhex(f[2])).hex())
    sys.stdout.flush()
