#!/usr/bin/env python3
"""Independent reference model of the reel engine: reads a slot data file,
spins it with the reference generator and writes each round's stops and wins.

Written from the engine's rules alone (decoder, weighted draw, window, line
kinds, multipliers, scatters, all-ways fold); app/framework's engine must give
the same results. Regenerate the checked-in vectors with:
    python3 tools/randref/slot_ref.py FILE SEED SPINS [LASTREEL] > GOLDEN
LASTREEL given: the all-ways result over reels 0..LASTREEL is written too.
"""

import struct
import sys

from rand_ref import Rand

END = 0xFFFFFFFF


def decode(data):
    words = struct.unpack("<%dI" % (len(data) // 4), data)
    pos = [0]

    def w():
        v = words[pos[0]]
        pos[0] += 1
        return v

    def lst():
        n = w()
        return [w() for _ in range(n)]

    assert w() == 0x544F4C53 and w() == 1
    m = {}
    m["reels"] = []
    for _ in range(w()):
        n = w()
        m["reels"].append([(w(), w()) for _ in range(n)])
    m["totals"] = [w() for _ in m["reels"]]

    def signed(x):
        return x - (1 << 32) if x & 0x80000000 else x

    m["cells"] = [(signed(w()), signed(w())) for _ in range(w())]
    m["lines"] = [lst() for _ in range(w())]
    lists = [lst() for _ in range(w())]
    m["lists"] = lists
    m["rows"] = [(w(), w(), w(), w()) for _ in range(w())]  # list, kind, count, pay
    m["scatter_cells"] = lst()
    m["groups"] = [(lst(), lst()) for _ in range(w())]
    m["multipliers"] = [(w(), lst()) for _ in range(w())]
    n = w()
    if n != END:
        for _ in range(3 * n):
            w()
    w()
    assert pos[0] == len(words)
    return m


def spin(m, g):
    stops = []
    for strip, total in zip(m["reels"], m["totals"]):
        v = g.next_below(total)
        acc = 0
        stop = len(strip) - 1
        for i, (_, weight) in enumerate(strip):
            acc += weight
            if acc > v:
                stop = i
                break
        stops.append(stop)
    return stops


def window(m, stops):
    out = []
    for reel, offset in m["cells"]:
        strip = m["reels"][reel]
        p = stops[reel] + offset
        if p >= len(strip):
            p -= len(strip)
        elif p < 0:
            p += len(strip)
        out.append(strip[p][0])
    return out


def line_multiplier(m, shown, n):
    product = 1
    for symbol, factors in m["multipliers"]:
        product = (product * factors[sum(1 for s in shown[:n] if s == symbol)]) & 0xFFFFFFFF
    return product


def score_line(m, shown):
    best, best_row = 0, -1
    for r, (li, kind, count, pay) in enumerate(m["rows"]):
        symbols = m["lists"][li]
        match = False
        n = count
        if kind == 0:
            match = sum(1 for s in shown if s in symbols) == count
            n = len(shown)
        elif kind == 1:
            match = count <= len(shown) and all(s in symbols for s in shown[:count])
        elif kind == 2:
            match = count <= len(shown) and count <= len(symbols) and shown[:count] == symbols[:count]
        elif kind == 3:
            if count <= 64 and count <= len(shown) and count <= len(symbols):
                taken = [False] * count
                match = True
                for want in symbols[:count]:
                    for j in range(count):
                        if not taken[j] and shown[j] == want:
                            taken[j] = True
                            break
                    else:
                        match = False
                        break
        if not match:
            continue
        value = pay
        if m["multipliers"]:
            value = (pay * line_multiplier(m, shown, n)) & 0xFFFFFFFF
        if value > best:
            best, best_row = value, r
    return best, best_row


def ways(m, results, last_reel, symbol_count=12):
    """All-ways fold of the per-line results over reels 0..last_reel."""
    rows_per_reel = len(m["cells"]) // len(m["reels"])
    combos = min(rows_per_reel ** (last_reel + 1), len(results))
    nrows = len(m["rows"])
    hits = [0] * nrows
    pays = [0] * nrows
    for win, row in results[:combos]:
        if 0 <= row < nrows:
            hits[row] += 1
            pays[row] += win
    flag = [0] * symbol_count
    longest = [0] * symbol_count
    per_symbol = [0] * symbol_count

    def paying(r):
        lst = m["lists"][m["rows"][r][0]]
        return lst[1] if len(lst) > 1 and lst[1] < symbol_count else None

    def mark(r):
        s = paying(r)
        if s is not None:
            flag[s] = 1
            longest[s] = max(longest[s], m["rows"][r][2])

    r = 0
    while r < nrows:
        if hits[r]:
            mark(r)
            while r + 1 < nrows and m["rows"][r + 1][0] == m["rows"][r][0] and m["rows"][r + 1][2] < m["rows"][r][2]:
                hits[r + 1] = 0
                mark(r + 1)
                r += 1
        r += 1
    total = 0
    for r in range(nrows):
        if not hits[r]:
            continue
        count = m["rows"][r][2]
        div = 1
        if count == 3 and last_reel == 4:
            div = 9
        elif (count == 3 and last_reel == 3) or (count == 4 and last_reel == 4):
            div = 3
        c, p = hits[r] // div, (pays[r] & 0xFFFFFFFF) // div
        s = paying(r)
        if s is not None:
            per_symbol[s] = c
        if c:
            total += p
    return total & 0xFFFFFFFF, flag, per_symbol, longest


def main():
    path, seed, spins = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    last_reel = int(sys.argv[4]) if len(sys.argv) > 4 else None
    with open(path, "rb") as f:
        m = decode(f.read())
    g = Rand(seed)
    print("# reference rounds of %s, seed %d; regenerate with slot_ref.py" % (path.split("/")[-1], seed))
    for i in range(spins):
        stops = spin(m, g)
        shown = window(m, stops)
        results = [score_line(m, [shown[c] for c in line]) for line in m["lines"]]
        scatter = []
        for symbols, table in m["groups"]:
            scatter.append(table[sum(1 for c in m["scatter_cells"] if shown[c] in symbols)])
        fields = ["round", str(i), "stops"] + [str(s) for s in stops]
        fields += ["lines", str(sum(w for w, _ in results) & 0xFFFFFFFF), "scatter", str(sum(scatter))]
        if last_reel is None:
            fields += ["rows"] + [str(r) for _, r in results]
        else:
            total, flag, per_symbol, longest = ways(m, results, last_reel)
            fields += ["ways", str(total), "won"] + [str(x) for x in flag]
            fields += ["count"] + [str(x) for x in per_symbol] + ["longest"] + [str(x) for x in longest]
        print(" ".join(fields))


if __name__ == "__main__":
    main()
