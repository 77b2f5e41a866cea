#!/usr/bin/env python3
"""End to end: every title's bookkeeping pages in the real program, read off its saved frames.

For each of the five titles the backup files get distinctive values in the title's meter and
last-game blocks, written here with struct at the records' byte offsets; the program is started
with "test" and the operator walks SOFT METER's pages on the simulated control panel (SELECT 5
down, SELECT 4 up, START enters and leaves a page). Each page's saved frame is read back, and every
row must show the figure this script works out from what it wrote: Zephyr's pages, walked first, with
tesseract (its figures carry no digit 1, which tesseract misreads beside some others); their rows,
once found as expected, teach a glyph reader this font's characters, and the other titles' values
are read by their glyphs (tesseract misreads runs of digits of this font: 444 as 424, 41 as 4). DATE
CHANGE is set to 24:00 on Zephyr's DAILY LOG and is still set after a restart.

With --keep DIR the pages' pictures are left there as PNG files to be looked at; --titles picks the
titles walked, Zephyr first.
"""
import argparse
import math
import os
import re
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, SEL5, START, backup  # noqa: E402
from e2e.menu import save_picture  # noqa: E402

import menu_text  # noqa: E402

NAMES = ("Zephyr", "Nocturne", "MosaicDePico", "Regent", "DecaPoker")
SELECTED_TITLE = 98       # block 1
DATE_CHANGE = 71          # block 0: 0 the 04:00 log, 1 the midnight log
BACKUP_ERROR = 29         # block 0: the start-up's backup error until the key clears it
# Where each title's hand-pay list starts in its last-game record (ten entries of 13 bytes).
HAND_PAY_LIST = (3058, 2805, 3410, 3388, 3168)
# Each title's double-up bet meter; the others follow at +8 (win), +16 (played), +24 (tries),
# +32 (wins) and +48 (bonus hits; Deca poker has none).
DOUBLE_UP = {0: 1004, 1: 956, 2: 1084, 4: 916}
# Today's seconds of operation and with credit; the first goes on counting while the page is up.
DAY_SECONDS = (4000000000, 1000200000)


def no_ones(n):
    """The figures written have no digit 1: tesseract misreads it beside some digits of this font."""
    return int(str(n).replace("1", "2"))


def medals(h):
    return ("-" if h < 0 else "") + "%d.%02d" % (abs(h) // 100, abs(h) % 100)


def ratio(num, den):
    return "%.2f%%" % (0 if den == 0 else math.floor(num * 10000 // den) / 100)


class Title:
    """The values written into one title's blocks and the page lines they must show."""

    def __init__(self, t, now):
        self.t, self.k, self.now = t, t + 1, now
        k = self.k
        self.meter = {}   # offset -> (format, value)
        # Zephyr wins more than it took, so its HOUSE GAIN teaches the reader the minus sign.
        head = {16: 1000000 * k + 4321, 24: (1100000 if t == 0 else 900000) * k + 1234, 32: 111 * k, 40: 222 * k, 48: 333 * k,
                56: 44 * k, 64: 555 * k, 80: 10 ** 9, 88: 250030000 * k, 108: 9999 * k, 116: 8888 * k}
        # Seconds of operation go on counting while the pages are up: the ratio stays clear of a cut.
        for o, v in head.items():
            self.meter[o] = ("<Q", no_ones(v) if o not in (80, 88) else v)
        for o, v in {96: 66 * k, 100: 7 * k, 104: 8 * k, 124: 12 * k, 128: 13 * k}.items():
            self.meter[o] = ("<I", no_ones(v))
        self.payout_choice = 3

    def u64(self, offset, value):
        value = no_ones(value)
        self.meter[offset] = ("<Q", value)
        return value

    def v(self, offset):
        return self.meter.get(offset, ("<Q", 0))[1]

    def income(self):
        v, k = self.v, self.k
        percent = (80, 85, 88, 90, 92, 96, 100, 105, 110) if self.t != 4 else (88, 90, 92, 94)
        return ["TOTAL BET MEDALS " + medals(v(16)), "TOTAL WIN MEDALS " + medals(v(24)),
                "HOUSE GAIN MEDALS " + medals(v(16) - v(24)), "TOTAL PAYOUT RATIO " + ratio(v(24), v(16)),
                "(PAYOUT RATIO SETTING) %.2f%%" % percent[self.payout_choice],
                "MEDAL IN %d" % v(32), "MEDAL OUT %d" % v(40), "ATTENDANT OUT MEDALS %d" % v(48),
                "ATTENDANT OUT TIMES %d" % v(56), "PLAYED GAMES %d" % v(64), "PLAYED RATIO " + ratio(250030000 * k, 10 ** 9),
                "COIN IN %d" % v(96), "SERVICE COIN IN %d" % v(100), "COIN TO MEDAL %d" % v(104),
                "MEDAL BANK IN %d" % v(108), "MEDAL BANK OUT %d" % v(116), "MEDAL BANK IN TIMES %d" % v(124),
                "MEDAL BANK OUT TIMES %d" % v(128)]

    def game(self):
        """The GAME DATA pages' lines, page by page."""
        k, u = self.k, self.u64
        main = [u(836, 500000 * k + 11), u(844, 200000 * k + 22), u(852, 4000 * k)]

        def main_rows(win):
            return ["MAIN GAME BET MEDALS " + medals(main[0]), "MAIN GAME WIN MEDALS " + medals(win),
                    "MAIN GAME PAYOUT RATIO " + ratio(win, main[0]), "MAIN GAME PLAYED GAMES %d" % main[2]]
        if self.t == 0:
            rows_ = ["FEATURE TIMES %d" % u(860, 77 * k)]
            wins = 0
            for i in range(5):
                times, win = u(868 + 8 * i, 10 * (i + 1) + k), u(948 + 8 * i, 1000 * (i + 1) * k + 33)
                wins += win
                rows_ += ["BONUS REEL%d TIMES %d" % (i + 1, times), "BONUS REEL%d WIN MEDALS %s" % (i + 1, medals(win))]
            return [main_rows(main[1] + wins) + rows_]
        if self.t == 1:
            names = ("SHOTGUN", "MACHINE GUN", "TWELVE BULLET")
            rows_ = ["BONUS TIMES %d" % u(860, 31 * k)]
            wins = [u(916 + 8 * i, 700 * (i + 1) * k + 5) for i in range(3)]
            rows_.append("BONUS WIN " + medals(sum(wins)))
            for i in range(3):
                rows_ += ["%s BONUS TIMES %d" % (names[i], u(868 + 8 * i, 20 + i + k)),
                          "%s BONUS WIN %s" % (names[i], medals(wins[i]))]
            return [main_rows(main[1] + sum(wins)) + rows_]
        if self.t == 2:
            feature = u(876, 3000 * k + 7)
            return [main_rows(main[1] + feature) + ["FEATURE TIMES %d" % u(860, 19 * k), "FEATURE WIN " + medals(feature)]]
        if self.t == 3:
            rows_ = ["MAIN GAME BET MEDALS " + medals(main[0]), "MAIN GAME WIN MEDALS " + medals(main[1]),
                     "MAIN GAME PAYOUT RATIO " + ratio(main[1], main[0])]
            for name, played, won in (("NORMAL", 852, 860), ("REGAL", 868, 876), ("JOKER CHANCE", 884, 892)):
                p = main[2] if played == 852 else u(played, 300 * k + played % 7)
                w = u(won, p // 3)
                rows_ += ["MAIN %s GAME PLAYED GAMES %d" % (name, p),
                          ("MAIN %s GAME WIN GAMES %d" if name != "JOKER CHANCE" else "MAIN %s WIN PLAYED_GAMES %d")
                          % (name, w), "MAIN %s GAME WIN RATIO %s" % (name, ratio(w, p))]
            streaks = [u(900 + 8 * (level - 1), 1000 * k + level) for level in range(1, 31)]
            suffix = lambda n: {1: "st", 2: "nd", 3: "rd", 21: "st", 22: "nd", 23: "rd"}.get(n, "th")  # noqa: E731
            page1 = ["%d%s WIN %d %d%s WIN %d" % (r, suffix(r), streaks[r - 1], r + 15, suffix(r + 15), streaks[r + 14])
                     for r in range(1, 16)]
            return [rows_, page1]
        rows_ = ["[DEUCES WILD]"]
        for s, base in ((1, 836), (2, 876)):
            bet, win, played = main if base == 836 else [u(876, 80000 * k + 3), u(884, 70000 * k + 9), u(892, 600 * k)]
            rows_ += ["MAIN GAME BET MEDALS " + medals(bet), "MAIN GAME WIN MEDALS " + medals(win),
                      "MAIN GAME PAYOUT RATIO " + ratio(win, bet), "MAIN GAME PLAYED GAMES %d" % played]
        rows_.insert(5, "[4 OF A KIND SPECIAL]")
        return [rows_]

    def double_up(self):
        if self.t not in DOUBLE_UP:
            return None
        b, k, u = DOUBLE_UP[self.t], self.k, self.u64
        bet, win = u(b, 40000 * k + 99), u(b + 8, 39000 * k + 1)
        rows_ = ["DOUBLE UP GAME BET MEDALS " + medals(bet), "DOUBLE UP GAME WIN MEDALS " + medals(win),
                 "DOUBLE UP GAME P/O RATIO " + ratio(win, bet), "DOUBLE UP GAME PLAYED GAMES %d" % u(b + 16, 70 * k),
                 "DOUBLE UP GAME TRY COUNT %d" % u(b + 24, 90 * k), "DOUBLE UP GAME WIN COUNT %d" % u(b + 32, 45 * k)]
        u(b + 40, 987654)  # lose count: on no page
        if self.t != 4:
            rows_.append("DOUBLE UP GAME BONUS HIT COUNT %d" % u(b + 48, 3 * k))
        return rows_

    def hand_pays(self):
        """Two entries, newest first: (time, medals, cause)."""
        return [(self.now - 3600, no_ones(250 * self.k), 5), (self.now - 7200, no_ones(20 * self.k), 4)]

    def attendant_pay(self):
        causes = {4: "CREDIT CLEAR", 5: "MB DEPOSIT FAIL"}
        return ["%s %s %s %d" % (time.strftime("%Y/%m/%d(%a)", time.localtime(when)).upper(),
                                 time.strftime("%H:%M:%S", time.localtime(when)), causes[cause], amount)
                for when, amount, cause in self.hand_pays()]

    def write(self, save):
        game_pages = self.game()  # fills the title's own meters
        double_up = self.double_up()
        meter = bytearray(backup.region(save, backup.title_block(self.t, backup.TITLE_METER)))
        for o, (fmt, value) in self.meter.items():
            struct.pack_into(fmt, meter, o, value)
        # Today's record of the midnight log (log 1, day 0): stamp, bet, win, seconds of operation and with credit.
        struct.pack_into("<QIIII", meter, 148 + 24, self.now, 23456 * self.k, 6789 * self.k, *DAY_SECONDS)
        struct.pack_into("<I", meter, 144, 1)
        backup.patch(save, backup.title_block(self.t, backup.TITLE_METER), 0, bytes(meter))
        last = bytearray(backup.region(save, backup.title_block(self.t, backup.TITLE_LAST_GAME)))
        for i, (when, amount, cause) in enumerate(self.hand_pays()):
            struct.pack_into("<QIB", last, HAND_PAY_LIST[self.t] + 13 * i, when, amount, cause)
        backup.patch(save, backup.title_block(self.t, backup.TITLE_LAST_GAME), 0, bytes(last))
        backup.patch(save, backup.title_block(self.t, backup.TITLE_SETTING), 0, bytes([self.payout_choice]))
        backup.patch(save, backup.SETTING, SELECTED_TITLE, bytes([self.t]))
        return game_pages, double_up

    def daily_today(self):
        k = self.k
        return "%s %s %s %s %s" % (time.strftime("%Y/%m/%d(%a)", time.localtime(self.now)).upper(),
                                   medals(23456 * k), medals(6789 * k), ratio(6789 * k, 23456 * k)[:-1],
                                   ratio(DAY_SECONDS[1], DAY_SECONDS[0])[:-1])


NUMBERS = "0123456789.%-:/"
LETTERS = NUMBERS + "()ABCDEFGHIJKLMNOPQRSTUVWXYZ"
LABELS = "0123456789.%/:()[]#>ABCDEFGHIJKLMNOPQRSTUVWXYZ"  # the cursor's arrow reads as ">"
# Where the values start: the labels stand at x 228, the values 35, 20 or 6 cells of 10 pixels on.
BOOK_VALUES, DAILY_VALUES, PAY_VALUES = 575, 425, 285
LABEL_X = 226  # right of the cursor's arrow


def packed(line):
    """A line as compared: the blanks the reading puts between words do not count, nor does the
    underscore of one label (the reading has none)."""
    return line.replace(" ", "").replace("_", "")


class Pages:
    """Reads the pages off saved frames. The first title walked (Zephyr) has its values read with
    tesseract, which reads its figures right; every row found as expected there teaches the glyph
    reader its characters, and the later titles' values are read by their glyphs."""

    def __init__(self, keep):
        self.keep, self.reader, self.learning = keep, menu_text.GlyphReader(), True

    def read(self, game, base, name, value_x, allowed=NUMBERS, labels=True):
        """The page's text rows as (row, label, value): labels left of value_x read as text, values
        right of it; the cursor's arrow left out, empty rows dropped."""
        # The saved frame is read here and handed to tesseract as a plain PPM: no PNG is encoded
        # and decoded again on every page, unless one is kept to be looked at.
        picture = save_picture(game, base)
        image = menu_text.write_ppm(picture, base + ".ppm")
        if self.keep:
            subprocess.run(["convert", image, os.path.join(self.keep, name + ".png")], check=True)
        first = menu_text.FIRST_ROW
        if self.learning:
            values = menu_text.tesseract_rows(image, value_x, 1280, allowed, picture)
            cuts = {first + i: value_x for i in range(len(values))}
        else:
            # A glyph that crosses value_x is the end of a long label.
            cuts = {r: menu_text.value_start(picture, r, value_x) for r in range(first, menu_text.LAST_ROW)}
            values = [self.reader.read(picture, r, x, 1280) for r, x in cuts.items()]
        n = len(values)
        if labels:
            left_of_cuts = menu_text.masked(picture, cuts)
            labels = menu_text.tesseract_rows(menu_text.write_ppm(left_of_cuts, base + "_labels.ppm"), 0, 1280, LABELS,
                                              left_of_cuts)
        else:
            labels = [""] * n
        rows = [(menu_text.FIRST_ROW + i, l.lstrip("-> "), v) for i, (l, v) in enumerate(zip(labels, values))]
        rows = [r for r in rows if (r[1] + r[2]).strip()]
        return picture, value_x, rows

    def check(self, page, expected, what):
        """Every expected line is on the page; on the learning title the rows so found teach the reader."""
        picture, value_x, rows = page
        want = {packed(e) for e in expected}
        # A glyph never learnt (a small letter, say) stands for one or more characters that were not
        # learnt either: no figure hides behind it.
        unknown = "[^%s]+" % re.escape("".join(sorted(set(self.reader.known.values()))) or " ")
        seen = [re.compile(re.escape(packed(l)) + "".join(unknown if c == "?" else re.escape(c) for c in packed(v)))
                for _, l, v in rows]
        missing = [e for e in expected if not any(p.fullmatch(packed(e)) for p in seen)]
        assert not missing, "%s: not on the page: %s\nread: %s" % (what, missing, [l + " " + v for _, l, v in rows])
        if self.learning:
            # The labels too: a long one runs on past value_x, into what is read as its value.
            for row, label, value in rows:
                if packed(label + value) in want:
                    self.reader.learn(picture, row, value_x, 1280, value)
                    self.reader.learn(picture, row, LABEL_X, value_x, label)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--panelboard", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--keep")
    ap.add_argument("--titles", default="0,1,2,3,4", help="the titles walked, by number")
    args = ap.parse_args()
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    boards = {"io": args.ioboard, "cp": args.panelboard}
    with e2e.Cabinet(args.game, args.data, "bookkeeping_e2e_", boards, backend="gl") as cab:
        base = os.path.join(cab.work, "frame")
        cab.start()
        cab.wait("the first backup", lambda: backup.exists(cab.save))
        cab.turn_key_until(lambda: backup.region(cab.save, backup.COMMON)[BACKUP_ERROR] == 0, "the backup error cleared")
        cab.stop()
        # The dates shown are of times written here: the same pictures, and the same reading, every run.
        now = 1767323045

        def press(button, times=1):
            for _ in range(times):
                cab.press(button, 6)

        runs = [0]

        def open_test_mode():
            # Each run gets a fresh control-panel simulator: after some runs that ended by a stop
            # the simulator can stop answering (as testmenu_end_to_end meets too).
            runs[0] += 1
            link, log = os.path.join(cab.work, "cp.tty"), "cp%d.log" % runs[0]
            cab.boards.pop("cp").close()
            cab.boards["cp"] = e2e.Board([os.path.abspath(args.panelboard), "--link", link],
                                         os.path.join(cab.work, log), link)
            cab.logs.append(log)
            cab.cp.send("press %d" % e2e.rig.BELLY_DOOR)  # held while the door is closed
            game = cab.start({"MS_SAVE_FRAME": base}, args=["test"])
            cab.wait_test_menu()
            return game

        pages = Pages(args.keep)
        titles = [int(n) for n in args.titles.split(",")]
        assert titles[0] == 0, "Zephyr's pages come first: they teach the reader the font's glyphs"
        for t in titles:
            title = Title(t, now)
            game_pages, double_up = title.write(cab.save)
            game = open_test_mode()
            def page(what, value_x=BOOK_VALUES, allowed=NUMBERS, labels=True):
                return pages.read(game, base, "%s_%s" % (NAMES[t], what), value_x, allowed, labels)
            press(SEL5)
            press(START)         # SOFT METER
            press(SEL5)
            press(START)         # its INCOME DATA menu
            press(SEL5)
            press(START)         # the INCOME DATA page
            pages.check(page("income"), title.income(), NAMES[t] + " INCOME DATA")
            press(START)         # back, the cursor on INCOME DATA
            press(SEL5)
            press(START)         # DAILY LOG
            pages.check(page("daily_log_28", DAILY_VALUES), ["DATE CHANGE 28:00"], NAMES[t] + " DAILY LOG")
            if t == 0:
                press(SEL4)      # EXIT -> DATE CHANGE
                press(START)     # 28:00 -> 24:00
                cab.wait("DATE CHANGE stored", lambda: backup.region(cab.save, backup.COMMON)[DATE_CHANGE] == 1)
                lines = page("daily_log_24", DAILY_VALUES)
                pages.check(lines, ["DATE CHANGE 24:00", title.daily_today()], NAMES[t] + " DAILY LOG at 24:00")
                press(SEL5)      # DATE CHANGE -> EXIT
            press(START)         # back to the INCOME DATA menu
            press(SEL5)
            press(START)         # back to SOFT METER, the cursor on INCOME DATA
            press(SEL5)
            press(START)         # GAME DATA menu
            press(SEL5)
            press(START)         # the GAME DATA pages
            for n, rows in enumerate(game_pages):
                # Regent's win streaks stand in two columns of label and count: each row read whole.
                whole = dict(value_x=LABEL_X, labels=False) if t == 3 and n == 1 else {}
                pages.check(page("game_data_%d" % (n + 1), **whole), rows, "%s GAME DATA %d" % (NAMES[t], n + 1))
                press(START)     # the next page, or back after the last
            if double_up:
                press(SEL5)
                press(START)     # DOUBLE UP GAME DATA
                pages.check(page("double_up"), double_up, NAMES[t] + " DOUBLE UP GAME DATA")
                press(START)
                press(SEL5)      # -> EXIT
            else:
                press(SEL5)      # -> EXIT (EXTRA GAME DATA is offered in debug test mode only)
            press(START)         # back to SOFT METER, the cursor on GAME DATA
            press(SEL5, 2)       # past LAST GAME DATA
            press(START)         # LAST ATTENDANT PAY
            # The rows' labels are "# 1" to "# 10"; the values are what was written, newest first.
            lines = page("last_attendant_pay", PAY_VALUES, LETTERS, labels=False)
            pages.check(lines, title.attendant_pay(), NAMES[t] + " LAST ATTENDANT PAY")
            cab.stop()
            if t == 0:
                game = open_test_mode()
                press(SEL5)
                press(START)
                press(SEL5)
                press(START)
                press(SEL5, 2)
                press(START)     # DAILY LOG after the restart
                pages.check(pages.read(game, base, "restart", DAILY_VALUES), ["DATE CHANGE 24:00", title.daily_today()],
                      "Zephyr DAILY LOG after a restart")
                cab.stop()
                backup.patch(cab.save, backup.COMMON, DATE_CHANGE, bytes([0]))
            pages.learning = False
    print("bookkeeping pages: every row of the pages of titles %s read back from the saved frames" % args.titles)
    return 0


if __name__ == "__main__":
    sys.exit(main())
