#!/usr/bin/env python3
"""Independent reference model of the game's 17-word generator and of the
coin-exchange bonus reel's payout; writes the golden vectors that
app/framework/tests compare against.

Written from the generator's rules alone (no code shared with the C++ side):
    python3 tools/randref/rand_ref.py > tools/randref/golden_rand.txt
    python3 tools/randref/rand_ref.py --check-dump build/tools/randdump/randdump
"""

import sys
from fractions import Fraction

MASK = 0xFFFFFFFF


class Rand:
    def __init__(self, seed):
        self.seed(seed)

    def seed(self, s):
        self.state = [0] * 17
        self.state[0] = s & MASK
        for i in range(1, 17):
            prev = self.state[i - 1]
            self.state[i] = ((prev ^ (prev >> 30)) * 1812433253 + i) & MASK
        self.index = 0
        self.draws = 0

    def next(self):
        self.draws += 1
        i = self.index
        y = self.state[i]
        j = i + 1 if i < 16 else 0
        self.index = j
        k = (i + 8) % 17
        t = ((self.state[j] ^ y) & 0x007FFFFF) ^ y
        self.state[i] = self.state[k] ^ (t >> 1) ^ (0x8D2200D8 if t & 1 else 0)
        y ^= y >> 12
        y ^= ((y & 0xFF6D79BB) << 7) & MASK
        y ^= ((y & 0xFFFFFFAB) << 15) & MASK
        y ^= y >> 18
        return y

    def next_below(self, n):
        if n == 0:
            return 0
        r = (MASK % n) + 1
        if r == n:
            return self.next() % n
        limit = (1 << 32) - r
        v = 0
        for _ in range(5):
            v = self.next()
            if v < limit:
                break
        return v % n

    def get_state(self):
        return [self.index] + list(self.state)

    def set_state(self, words):
        self.index = words[0] if words[0] < 17 else 0
        self.state = list(words[1:18])


def hexs(words):
    return " ".join("%08x" % w for w in words)


SEEDS = [0, 1, 5489, 0x12345678, 0x80000000, 0xFFFFFFFF, 1765432109]
BOUNDS = [1, 2, 3, 6, 7, 10, 16, 100, 1000, 0x10000, 0x80000001, 0xAAAAAAAB, 0xFFFFFFFF]


def emit_streams(out):
    # next: 40 outputs (the index wraps twice), then the state after 1000
    # outputs and the next four.
    for s in SEEDS:
        g = Rand(s)
        out.append("next %u %s" % (s, hexs(g.next() for _ in range(40))))
        g = Rand(s)
        for _ in range(1000):
            g.next()
        out.append("state1000 %u %s" % (s, hexs(g.get_state())))
        out.append("after1000 %u %s" % (s, hexs(g.next() for _ in range(4))))


def emit_bounded(out):
    # nextBelow: 64 values per bound on a fresh generator, then how many raw
    # draws they took and the index left behind.
    for s in (1, 0x12345678):
        for n in BOUNDS + [0]:
            g = Rand(s)
            vals = [g.next_below(n) for _ in range(64)]
            out.append("below %u %u %d %s" % (s, n, g.draws, hexs(vals)))


def emit_set_state(out):
    # setState with an index of 17 or more restarts output at word 0.
    base = Rand(42)
    for _ in range(5):
        base.next()
    words = base.get_state()
    for idx in (0, 5, 16, 17, 100, 0xFFFFFFFF):
        g = Rand(0)
        g.set_state([idx] + words[1:])
        out.append("setstate %u %s %s" % (idx, hexs(words[1:]), hexs(g.next() for _ in range(20))))


# Coin-exchange bonus reel: one reel of 16 stops, the pay cell shows the stop
# itself; symbol 3 pays 3, 2 pays 2, 1 pays 1.
BONUS_SYMBOLS = [1, 2, 1, 3, 1, 2, 1, 2, 1, 3, 1, 2, 1, 3, 1, 2]
BONUS_WEIGHTS = [
    [20, 0, 20, 0, 20, 0, 20, 0, 20, 0, 20, 0, 20, 0, 20, 0],
    [19, 2, 19, 1, 19, 2, 19, 2, 20, 1, 20, 3, 20, 1, 20, 2],
    [20, 4, 20, 2, 20, 4, 20, 2, 20, 2, 20, 4, 19, 1, 19, 3],
    [19, 4, 19, 3, 19, 4, 19, 4, 19, 3, 19, 4, 19, 2, 19, 4],
    [19, 7, 19, 2, 19, 7, 19, 6, 19, 3, 19, 6, 19, 3, 19, 6],
    [19, 8, 19, 3, 18, 8, 18, 8, 18, 3, 19, 9, 19, 3, 19, 9],
    [19, 10, 19, 4, 20, 10, 19, 10, 19, 4, 20, 10, 20, 5, 20, 11],
    [19, 12, 19, 5, 19, 12, 20, 12, 19, 5, 19, 13, 19, 5, 19, 13],
    [19, 15, 19, 7, 19, 14, 19, 13, 19, 7, 19, 13, 19, 6, 19, 13],
    [19, 18, 19, 7, 19, 17, 19, 18, 19, 7, 19, 18, 19, 7, 19, 18],
]


def emit_bonus(out):
    for idx, w in enumerate(BONUS_WEIGHTS):
        total = sum(w)
        paid = sum(wi * s for wi, s in zip(w, BONUS_SYMBOLS))
        f = Fraction(paid, total)
        out.append("bonus %d %d %d %d" % (idx, total, f.numerator, f.denominator))
    # Spins of setting 5 from seed 7: stop and pay of each round.
    g = Rand(7)
    w = BONUS_WEIGHTS[5]
    rounds = []
    for _ in range(32):
        v = g.next_below(sum(w))
        acc = 0
        stop = len(w) - 1
        for i, wi in enumerate(w):
            acc += wi
            if acc > v:
                stop = i
                break
        rounds.append(stop)
    out.append("bonusspins 7 5 %s" % " ".join(str(x) for x in rounds))


def dump(seed, count):
    g = Rand(seed)
    return ["%08x" % g.next() for _ in range(count)] + ["%08x" % w for w in g.get_state()]


def check_dump(tool):
    """Runs the C++ dump tool for a few seeds and compares its lines."""
    import subprocess
    failures = 0
    for seed, count in ((0, 0), (1, 17), (5489, 40), (4294967295, 1000), (1765432109, 3)):
        got = subprocess.run([tool, str(seed), str(count)], capture_output=True, text=True, check=True)
        if got.stdout.split() != dump(seed, count):
            print("mismatch for seed %d, %d outputs" % (seed, count))
            failures += 1
    for bad in (["-1"], ["4294967296"], ["12x"], [], ["1", "2", "3"]):
        if subprocess.run([tool] + bad, capture_output=True).returncode == 0:
            print("accepted bad arguments %r" % bad)
            failures += 1
    return 1 if failures else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check-dump":
        sys.exit(check_dump(sys.argv[2]))
    out = ["# golden vectors of the game generator; regenerate with rand_ref.py"]
    emit_streams(out)
    emit_bounded(out)
    emit_set_state(out)
    emit_bonus(out)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
