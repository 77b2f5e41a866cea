"""Regent through the harness: its scenario record read bit by bit, its cards, and a player that
taps the table through the touch panel. Nothing here uses the program's code: the record's layout
and the card order are written down again from the title's rules."""
import re
import time

from . import backup, money
from .rig import START

JOKER = 52
# The 41 cards: 6 to K, A and 2 of four suits (code % 13: 0 the A, 1 the 2, 5..12 the 6 to K) and the joker.
DECK = tuple(c for c in range(52) if c % 13 not in (2, 3, 4)) + (JOKER,)

# Touch zones of the table screen: card i of the sorted hand, PLAY and PASS.
PLAY_AT, PASS_AT = (640, 444), (1102, 522)


SELECTED_TITLE = 98  # block 1's selected-title byte


def first_start(p, title):
    """The program's first start writes the fresh backup's settings (both copies) before it waits for
    the reset key; cut off then, the title is chosen in them and the program started again: one
    start-up sequence less than resting in the first title and choosing the title afterwards."""
    p.start()
    p.wait("the first backup", lambda: backup.exists(p.save))
    blank = bytes(backup.region(p.save, backup.SETTING, 0))
    p.wait("the fresh settings", lambda: backup.region(p.save, backup.SETTING, 0) != blank
           and backup.copies_equal(p.save, (backup.SETTING,)))
    p.kill()
    p.set_setting(SELECTED_TITLE, title)


def card_at(i):
    """The point of card i that no neighbour's zone covers."""
    return 324 + 64 * i, 724


def strength(code):
    """A 13, 2 14, 6..K 5..12, the joker 15."""
    return 15 if code >= JOKER else {0: 13, 1: 14}.get(code % 13, code % 13)


def code(suit, s):
    return suit * 13 + {13: 0, 14: 1}.get(s, s)


def sort_hand(codes):
    """The hand order: ascending strength, then suit; the joker last."""
    return sorted(codes, key=lambda c: (strength(c), c // 13 if c < JOKER else 4))


class Bits:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def read(self, n):
        value = 0
        for _ in range(n):
            value = (value << 1) | ((self.data[self.pos // 8] >> (7 - self.pos % 8)) & 1)
            self.pos += 1
        return value


def decode(record):
    """The 90-byte scenario record: header bytes, the 53 holders (4: nobody) and the moves."""
    record = bytes(record)
    deal = Bits(record[3:23])
    holders = [deal.read(3) for _ in range(53)]
    moves, bits = [], Bits(record[26:90])
    for _ in range(record[25] if record[25] < 35 else 0):
        seat, lock, rev, new, n = bits.read(2), bits.read(1), bits.read(1), bits.read(1), bits.read(4)
        moves.append((seat, lock, rev, new, tuple(bits.read(6) for _ in range(n))))
    return {"level": record[0], "jokers": record[1], "first": record[2], "holders": holders,
            "given": record[23], "received": record[24], "moves": moves}


def hands(scenario):
    """The cards each seat holds now: the deal less every logged play."""
    held = [set(c for c in range(53) if scenario["holders"][c] == seat) for seat in range(4)]
    for seat, _, _, _, cards in scenario["moves"]:
        held[seat] -= set(cards)
    return [sort_hand(h) for h in held]


# Hands of the player for forced deals: a run of nine goes out in one play and wins; the weak
# nine cannot beat a computer seat's lead.
RUN_OF_NINE = [code(0, s) for s in range(5, 14)]  # 6 to A of one suit
WEAK = [code(1, 5), code(2, 5), code(3, 5), code(1, 6), code(2, 6), code(3, 6), code(1, 7), code(2, 7), code(3, 7)]


def deal_text(seats, start=None, chance=0):
    """The forced-deal file: four hands (the cards no seat names stay undealt), the seat that
    leads, whether the game is a JOKER CHANCE game."""
    lines = ["seat %d %s" % (i, " ".join(str(c) for c in h)) for i, h in enumerate(seats)]
    if start is not None:
        lines.append("start %d" % start)
    lines.append("chance %d" % (1 if chance else 0))
    return "\n".join(lines) + "\n"


def share_rest(player, seat1=()):
    """Nine cards for each computer seat from what the player does not hold, seat 1 first taking
    `seat1` and then the weakest cards; what is left stays undealt."""
    rest = sort_hand(c for c in DECK if c not in player and c not in seat1)
    seats = [list(player), list(seat1), [], []]
    for c in rest:
        for s in (1, 2, 3):
            if len(seats[s]) < 9:
                seats[s].append(c)
                break
    return seats


class RegentPlay:
    """Plays Regent on a cabinet by the profile's mode rows: taps for cards, PLAY and PASS, START to go on."""

    def __init__(self, cab, name="regent player"):
        self.cab, self.p, self.name = cab, cab.profile, name
        self.play_row, self.bet_row = self.p.row("play"), self.p.row("bet")

    def s(self):
        return self.cab.s()

    def scenario(self):
        return decode(self.s()["scenario"])

    def check(self, what):
        print("%s: %s (%.1f s)" % (self.name, what, time.monotonic() - self.cab.began), flush=True)
        return money.check(self.cab, what)

    def set_bet(self, credits, button):
        self.cab.wait_mode(self.bet_row, "bet reception")
        self.cab.hold(button, lambda: self.s()["bet"] == credits, "a bet of %d" % credits, polls=8)

    def start(self, deal=None):
        """START at bet reception: the first game of a bet; returns the state before it."""
        if deal:
            self.cab.force("deal", deal)
        before = self.s()
        self.cab.wait_mode(self.bet_row, "bet reception")
        bet = self.p.total_bet(before)
        self.cab.hold(START, lambda: self.s()["credit"] == before["credit"] - bet, "the game's start")
        self.cab.wait_mode(self.play_row, "the game")
        self.cab.cp.polls(5)  # bet reception's blinking lamps are gone
        return before

    def tap_until(self, point, done, what, then=None):
        end = time.monotonic() + self.cab.deadline
        while not done():
            assert time.monotonic() < end, "timed out waiting for " + what
            assert self.cab.mode() == self.play_row, "%s: the game has ended (mode %d)" % (what, self.cab.mode())
            self.cab.tap(*point)
            if then and not done():
                self.cab.tap(*then)

    def exchange(self, index):
        """Gives card `index` to the partner once the exchange is offered."""
        self.tap_until(card_at(index), lambda: self.scenario()["given"] or self.scenario()["received"],
                       "the exchange", then=PLAY_AT)

    def play_cards(self, indexes, what):
        """Selects the cards (each tap adds one) and PLAYs, until the play is logged."""
        moves = len(self.scenario()["moves"])

        def played():
            return any(m[0] == 0 for m in self.scenario()["moves"][moves:])
        end = time.monotonic() + self.cab.deadline
        while not played():
            assert time.monotonic() < end, "timed out waiting for " + what
            assert self.cab.mode() == self.play_row, "%s: the game has ended" % what
            for i in indexes:
                self.cab.tap(*card_at(i))
            self.cab.tap(*PLAY_AT)
        return self.scenario()["moves"][moves:]

    def pass_until(self, done, what):
        """PASS at every turn until done() (the player may lead, and nothing moves until they pass)."""
        end = time.monotonic() + self.cab.deadline
        while not done():
            assert time.monotonic() < end, "timed out waiting for " + what
            self.cab.tap(*PASS_AT)

    def pass_to_end(self):
        """PASS at every turn until the game has left the table (PASS does nothing elsewhere)."""
        end = time.monotonic() + self.cab.deadline
        while self.cab.mode() == self.play_row:
            assert time.monotonic() < end, "the computer players did not finish the game"
            self.cab.tap(*PASS_AT)

    def start_lamp(self):
        m = re.search(r"lamps((?: [01])+)", self.cab.cp.show())
        return m is not None and m.group(1).split()[START] == "1"

    def wait_lamp(self, on, what):
        self.cab.wait(what, lambda: self.start_lamp() == on)

    def wait_turn(self, edges):
        """The START lamp lights while an animation may be cut short and in the player's turn: the
        turn is its `edges`-th rise from now."""
        for _ in range(edges):
            self.wait_lamp(False, "the START lamp off")
            self.wait_lamp(True, "the START lamp on")

    def go_on(self, done, what):
        """START at a won game's display: the next game of the streak."""
        self.cab.hold(START, done, what)

    def rest(self):
        """Waits for the attract wait or bet reception, and a few polls more."""
        resting = self.p.rows(*self.p.resting)
        self.cab.wait_mode(resting, "the title at rest")
        self.cab.cp.polls(10)
        self.cab.wait_mode(resting, "the title at rest")
        return self.s()
