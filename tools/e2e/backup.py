"""The backup as the end-to-end tests read it: the block files, written by hand with struct.

The program's code is never used to read them, so a fault in its own reader cannot hide one in
its writer. Every read of a block goes through region() and every write through patch() (or
damage(), which leaves the CRC-32s as they were): a change of how the backup is stored touches
those functions only.
"""
import os
import re
import struct
import zlib

# Cabinet blocks; title t's family starts at block 4 + 5t (common, meter, last game, setting).
COMMON, SETTING, SYSMETER = 0, 1, 2
TITLE_COMMON, TITLE_METER, TITLE_LAST_GAME, TITLE_SETTING = range(4)

# Block 0 (little-endian): the resume mode row, lines, bet, win, last win, credit (hundredths),
# credit rate index; the hand pay's cause and amount; coins waiting for exchange.
MODE, LINES, BET, WIN, LAST_WIN, CREDIT, RATE = 1, 5, 9, 13, 17, 21, 25
HAND_CAUSE, HAND_AMOUNT, EXCHANGE_COINS = 61, 62, 70
# Block 1: the operator's hopper (medals a size, limit per run, PAYOUT INTERRUPT) and the medal bank switch.
HOPPER_SIZE, HOPPER_LIMIT, PAYOUT_INTERRUPT, MEDAL_BANK = 101, 103, 104, 108
# Block 2: power-on count, the 128 error counters, the medal bank's pending transfer and its history.
POWER_ON_TIMES, ERROR_COUNTS, ERROR_ROWS = 0, 84, 128
PENDING, HISTORY, TRANSFER_RECORD, HISTORY_ENTRIES = 856, 897, 41, 15

# The head every title's meter block shares (u64 unless named u32; h: hundredths of a medal).
METER_HEAD = {
    "total_bet": (16, "<Q"), "total_win": (24, "<Q"), "medal_in": (32, "<Q"), "medal_out": (40, "<Q"),
    "attendant_medals": (48, "<Q"), "attendant_times": (56, "<Q"), "played": (64, "<Q"), "won": (72, "<Q"),
    "coin_in": (96, "<I"), "coin_to_medal": (104, "<I"), "mb_in": (108, "<Q"), "mb_out": (116, "<Q"), "mb_in_times": (124, "<I"),
    "mb_out_times": (128, "<I"),
}

# Hundredths of a medal per credit by rate index.
RATES = (2, 4, 5, 10, 20, 25, 50, 100)


def title_block(title, kind):
    return 4 + 5 * title + kind


def _path(save, block, copy):
    return os.path.join(save, "sram_%03d.bin" % (2 * block + copy))


def region(save, block, copy=0):
    """One copy (0 or 1) of a block, as the program last wrote it."""
    with open(_path(save, block, copy), "rb") as f:
        return f.read()


# Each copy's CRC-32s beside the block files, "sram_copy0.crc" and "sram_copy1.crc" (little-endian):
# "MSCK", u32 version 1, u32 count 23, the zlib CRC-32 of each stored block's file in block order
# (block 0 without its first byte, the write tag), then the CRC-32 of those 104 bytes.
STORED_BLOCKS = (0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 24, 25, 26, 27)


def _sums_path(save, copy):
    return os.path.join(save, "sram_copy%d.crc" % copy)


def _sums_for(save, copy):
    out = b"MSCK" + struct.pack("<II", 1, len(STORED_BLOCKS))
    for block in STORED_BLOCKS:
        try:
            data = region(save, block, copy)
        except OSError:
            data = b""
        out += struct.pack("<I", zlib.crc32(data[1:] if block == COMMON else data))
    return out + struct.pack("<I", zlib.crc32(out))


def sums_kept(save):
    """Both copies' sums files hold the CRC-32s of what the block files hold now."""
    for copy in (0, 1):
        try:
            with open(_sums_path(save, copy), "rb") as f:
                if f.read() != _sums_for(save, copy):
                    return False
        except OSError:
            return False
    return True


def patch(save, block, offset, data):
    """Writes bytes into both copies of a block, as a setting page would have stored them (with
    their CRC-32s; a folder written without them stays without)."""
    for copy in (0, 1):
        with open(_path(save, block, copy), "r+b") as f:
            f.seek(offset)
            f.write(data)
        if os.path.exists(_sums_path(save, copy)):
            with open(_sums_path(save, copy), "wb") as f:
                f.write(_sums_for(save, copy))


def damage(save, block, copy, offset, data):
    """Writes bytes into one copy of a block behind the program's back, its CRC-32s left as they
    were: what a fault of the disk would leave."""
    with open(_path(save, block, copy), "r+b") as f:
        f.seek(offset)
        f.write(data)


def exists(save):
    return os.path.exists(_path(save, COMMON, 0))


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def u64(b, o):
    return struct.unpack_from("<Q", b, o)[0]


def copies_equal(save, blocks):
    return all(region(save, b, 0) == region(save, b, 1) for b in blocks)


def error_counts(save):
    s = region(save, SYSMETER)
    return struct.unpack_from("<%dI" % ERROR_ROWS, s, ERROR_COUNTS)


# Block 2's trouble log: 20 entries of 13 bytes, the newest first (time: local seconds, row, count),
# and the time of the last power-on (local seconds).
TROUBLE_LOG, TROUBLE_ENTRY, TROUBLE_ENTRIES, LAST_POWER_ON = 596, 13, 20, 28

# The error table's texts by row, read off the program's table source (the harness names errors
# for a person reading a failure; no check depends on them).
_ERROR_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "framework",
                            "ErrorTable.cpp")


def error_texts():
    try:
        with open(_ERROR_TABLE, encoding="utf-8") as f:
            return [m.group(2) or "row %d" % i for i, m in
                    enumerate(re.finditer(r'^\s*\{\d+, (\d+), "([^"]*)"\},', f.read(), re.M))]
    except OSError:
        return []


def raised_errors(save):
    """The errors the game counted, each with its count and the seconds after the last power-on
    when the trouble log last saw it: ["I/O Board Communication Timeout. (x1, 12 s after power-on)"]."""
    s = region(save, SYSMETER)
    texts = error_texts()
    counts = struct.unpack_from("<%dI" % ERROR_ROWS, s, ERROR_COUNTS)
    power_on = u64(s, LAST_POWER_ON)
    seen = {}
    for e in range(TROUBLE_ENTRIES):
        at = TROUBLE_LOG + TROUBLE_ENTRY * e
        when, row = u64(s, at), s[at + 8]
        if when and row not in seen:
            seen[row] = when
    out = []
    for row, n in enumerate(counts):
        if n:
            name = texts[row] if row < len(texts) else "error row %d" % row
            when = ""
            if row in seen and power_on:
                after = seen[row] - power_on
                when = " %d s after power-on" % after if after >= 0 else " at start-up"
            out.append("%s (x%d%s)" % (name, n, "," + when if when else ""))
    return out


def transfer_record(raw):
    """A medal-bank transfer record: time, the card's access code, kind, medals, totals before, bank id."""
    time_, = struct.unpack_from("<Q", raw, 0)
    num, total_before, medals_before, mb_id = struct.unpack_from("<IIII", raw, 25)
    return {"time": time_, "code": raw[8:24], "kind": raw[24], "num": num, "total_before": total_before,
            "medals_before": medals_before, "mb_id": mb_id}


# The write-back's commit file beside the block files: two slots, each a whole set with its
# sequence number (header: magic "MSWB", u32 version 1, u64 sequence, 40 bytes boot id, u32 set
# length, u32 CRC-32; the set from byte 64; slot 1 at 64 + the set length rounded up to 4096).
# The writer writes a slot before it syncs it and then brings the block files to it, so the
# block files hold a set at least as new as sequence n once sequence n + 1 is there.
JOURNAL, JOURNAL_MAGIC, JOURNAL_HEADER = "writeback.jnl", b"MSWB", 64


def journal_sequence(save):
    """The newest sequence number in the commit file, None where there is none."""
    try:
        with open(os.path.join(save, JOURNAL), "rb") as f:
            raw = f.read()
    except OSError:
        return None
    best = None
    if len(raw) < JOURNAL_HEADER:
        return None
    size = u32(raw, 56)
    slot = (JOURNAL_HEADER + size + 4095) // 4096 * 4096
    for at in (0, slot):
        head = raw[at:at + JOURNAL_HEADER]
        if len(head) == JOURNAL_HEADER and head[:4] == JOURNAL_MAGIC and u32(head, 4) == 1 and u32(head, 56) == size:
            seq = u64(head, 8)
            best = seq if best is None else max(best, seq)
    return best
