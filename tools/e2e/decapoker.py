"""Playing Deca poker through the control-panel board and the touch panel, and reading its hands
back from the backup with the packed-card layout (five six-bit codes, card i in bits 6i..6i+5)
written out here, apart from the program's code."""
import re
import struct
import time

from . import backup, lastgame, money, touch
from .rig import SEL1, SEL4, SEL5, START

# Touch rectangles of the lower screen (left, top, right, bottom): the schedule choice's button and
# its two panels.
CHOICE = (983, 860, 1111, 940)
DEUCES_PANEL = (90, 260, 590, 860)
FOUR_KIND_PANEL = (700, 260, 1200, 860)

# Pay per credit on one hand at the default PAYOUT RATIO SETTING (level 6, 98 %), by class; the
# royal classes pay their second value at the maximum bet per hand.
DEUCES_WILD = {"NP": 0, "3K": 1, "ST": 2, "FL": 3, "FH": 3, "4K": 4, "SF": 10, "5K": 15, "5K345": 20, "5KA": 40,
               "RFW": 25, "4W": 200, "4WA": 400, "NRF": (250, 800), "SRF": (1250, 4000)}
FOUR_KIND_SPECIAL = {"NP": 0, "JB": 1, "2P": 2, "3K": 3, "ST": 4, "FL": 5, "FH": 7, "4K": 25, "4K234": 40, "4KA": 80,
                     "SF": 50, "RF": (250, 800), "SRF": (1250, 4000)}
TABLES = (DEUCES_WILD, FOUR_KIND_SPECIAL)
PREFIX = ("dw", "bp")
DEUCES, FOUR_KIND = 0, 1

# A first deal of no class whose five cards the forced draws below never use.
JUNK_DEAL = [5, 20, 35, 50, 8]
# Card codes: suit x 13 + rank, rank 0 the ace ... 12 the king; the deuces (1, 14, 27, 40) appear
# only where a hand wants them. Each hand names its class in both schedules' terms.
FOURS = [3, 16, 29]
HANDS = {
    "three fours": FOURS + [6, 23],
    "nothing": [2, 17, 32, 47, 12],
    "flush": [0, 2, 4, 6, 11],
    "straight": [2, 16, 30, 44, 6],
    "full house": FOURS + [9, 22],
    "four fours": FOURS + [42, 12],
}
# Ten forced draws for DEUCES WILD and the classes they make: six of the ten hands win.
DEUCES_GAME = (["three fours", "nothing", "flush", "nothing", "three fours", "straight", "nothing", "full house",
                "nothing", "four fours"], ["3K", "NP", "FL", "NP", "3K", "ST", "NP", "FH", "NP", "4K"])


def finals_of(game, hands=HANDS):
    return [hands[h] for h in game[0]]


def unpack(packed):
    return [(packed >> (6 * i)) & 0x3F for i in range(5)]


def pay(schedule, classes, bet, max_bet=5):
    """The game's win in credits for the ten hands' classes (names of the table) at a bet per hand."""
    total = 0
    for c in classes:
        v = TABLES[schedule][c]
        if isinstance(v, tuple):
            v = v[1] if bet == max_bet else v[0]
        total += v * bet
    return total


def final_hands(first, finals, holds):
    """The ten hands a forced draw makes: held positions keep the first deal, the rest take the
    forced codes."""
    return [[first[i] if holds & (1 << i) else row[i] for i in range(5)] for row in finals]


class DecaPlay:
    def __init__(self, cab, name="deca poker player"):
        self.cab, self.p, self.name = cab, cab.profile, name

    def s(self):
        return self.cab.s()

    def check(self, what, game=True):
        """The money identity and both copies; after a game also its last-game record."""
        print("%s: %s (%.1f s)" % (self.name, what, time.monotonic() - self.cab.began), flush=True)
        s = money.check(self.cab, what)
        assert not game or money.last_game_agrees(s), "%s: last-game record %r against played %d, credit %d" % (
            what, s["last_game"], s["played"], s["credit"])
        return s

    def tap(self, rect):
        touch.tap(self.cab, (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)

    def choose_schedule(self, schedule):
        """Opens the choice and takes a panel until the common record names the schedule. A tap that
        comes before the choice has opened does nothing, one that finds it open closes it: the two
        taps are repeated until the choice is made."""
        panel = FOUR_KIND_PANEL if schedule == 1 else DEUCES_PANEL
        self.cab.wait_mode(self.p.rows(*self.p.resting), "a resting mode")
        end = time.monotonic() + self.cab.deadline
        while self.s()["schedule"] != schedule:
            assert time.monotonic() < end, "timed out choosing schedule %d" % schedule
            self.tap(CHOICE)
            self.cab.cp.polls(10)
            self.tap(panel)
            self.cab.cp.polls(10)

    def set_bet(self, bet):
        """SELECT 4 steps the bet up (wrapping to 1), SELECT 5 takes the maximum: pressed only
        while the backup shows the game's bet, so no press goes past the one asked for."""
        self.cab.wait_mode(self.p.row("bet"), "bet reception")
        self.cab.stored_now("the stored bet")
        if self.s()["bet"] == bet:
            return
        button = SEL5 if bet == self.p.max_bet else SEL4
        self.cab.hold(button, lambda: self.s()["bet"] == bet, "bet %d taken" % bet)

    def lamps(self):
        """The control panel's lamps as the board last showed them (PAYOUT, SELECT 1..5, START)."""
        line = self.cab.cp.show()
        for line in reversed(self.cab.cp.lines()):
            m = re.search(r"lamps((?: [01])+)", line)
            if m:
                return [int(v) for v in m.group(1).split()]
        return []

    def deal(self, first=None, finals=None):
        """Starts one game with the forced deal and draw (None: drawn at random); returns the state
        before it, once its bet is taken."""
        if first is not None:
            self.cab.force("deal", [first])
        if finals is not None:
            self.cab.force("draw", finals)
        self.cab.wait_mode(self.p.row("bet"), "bet reception")
        # The state the bet is taken from: the backup once it holds the game as it rests here.
        self.cab.stored_now("the stored state before the deal")
        before = self.s()
        bet = self.p.total_bet(before)
        self.cab.hold(START, lambda: self.s()["credit"] == before["credit"] - bet, "the deal")
        return before

    def hold_and_draw(self, holds):
        """Holds the positions of the bit mask once the SELECT lamps ask for holds, then draws."""
        cab = self.cab
        cab.wait_mode(self.p.row("playing"), "the deal")
        cab.wait("the holds offered", lambda: self.lamps()[1:6] == [1] * 5)
        for i in range(5):
            if holds & (1 << i):
                cab.press(SEL1 + i)
        key = PREFIX[self.s()["schedule"]] + "_state"
        cab.hold(START, lambda: self.s()[key] == 2 or cab.mode() != self.p.row("playing"), "the draw")

    def settle(self, after_cut=False, skip=False, collect=True):
        """Waits until the cabinet rests again, turning the key at a hand pay and collecting at a
        double-up offer (unless collect is False). skip: START hurries
        the judge (only for a game whose win goes to an attendant, where no START can reach the
        next bet reception)."""
        cab, p = self.cab, self.p
        end = time.monotonic() + cab.deadline
        while time.monotonic() < end:
            mode = cab.mode()
            up = cab.panel_up() if after_cut else True
            if mode in p.rows(*p.resting) and up:
                cab.cp.polls(15)
                if cab.mode() in p.rows(*p.resting):
                    return self.s()
            if mode == p.row("attendant"):
                cab.turn_key()
            elif collect and mode == p.row("dup_select"):
                # The offer waits for the player: a press made while it shows cannot reach the
                # next bet reception.
                cab.hold(SEL5, lambda: cab.mode() != p.row("dup_select"), "the win collected")
            elif skip and mode == p.row("judge"):
                cab.hold(START, lambda: cab.mode() != p.row("judge"), "the judge hurried", polls=15)
            time.sleep(0.2)
        raise AssertionError("the game did not come to rest: %r (game %s)" % (cab.mode(), cab.alive()))

    def booked(self, before, s, schedule, bet, classes):
        """One game booked with the win its classes pay: the schedule's meters, the head and the
        last-game record, with the ten hands as the common record stores them."""
        win = pay(schedule, classes, bet)
        pre = PREFIX[schedule]
        total = 10 * bet
        assert s["played"] == before["played"] + 1, (before["played"], s["played"])
        assert s[pre + "_games"] == before[pre + "_games"] + 1
        assert s[pre + "_bet"] - before[pre + "_bet"] == total
        assert s[pre + "_win"] - before[pre + "_win"] == win, (s[pre + "_win"] - before[pre + "_win"], win)
        assert s["total_bet"] - before["total_bet"] == total * s["rate"]
        assert s["total_win"] - before["total_win"] == win * s["rate"]
        lg = s["last_game"]
        assert (lg["lines"], lg["bet"], lg["schedule"], lg["win"]) == (10, bet, schedule, win), lg
        assert lg["first"] == s[pre + "_first"] and lg["finals"] == s[pre + "_finals"], "record 0's hands"
        return win


# ---- The LAST GAME page, read off the screen against the last-game records ----
#
# Where the page places its cards (their centres), as the operator's screen shows them: the first
# deal in a row, the ten final hands in four rows (hand 1 alone at the bottom), the double-up
# deals one row per try; every card named in its top left corner.
FIRST_DEAL_AT = [(760 + 20 * i, 240) for i in range(5)]
HAND_AT = [(910, 520), (760, 460), (910, 460), (1060, 460), (760, 400), (910, 400), (1060, 400), (760, 340),
           (910, 340), (1060, 340)]
WILD_DEUCES = (1, 14, 27, 40)  # DEUCES WILD shows these as its wild card
SCHEDULES = ("DEUCES WILD", "4 OF A KIND SPECIAL")
MAIN_LABELS = {0: "MAIN GAME", 1: "GAME NO.", 2: "SELECT GAME", 3: "BET", 4: "WIN", 12: "DOUBLE UP GAME",
               13: "TRY COUNT", 17: "RESULT", 18: "CREDIT RATE", 19: "TOTAL BET", 21: "PAID", 22: "AT. PAID",
               23: "CREDIT", 24: "DATE & TIME"}
TRY_LABELS = {1: "TRY NO.", 2: "TYPE", 5: "COLLECTED"}
RESULTS = ("LOSE", "PUSH", "WIN")
NO_DATA = "NO DATA"
VALUES_END = 740  # the main page's values end left of its cards
TRY_CARDS = 580   # a try's type ends left of its cards
CAPTION_GAP = 20  # DEALER and PLAYER stand at least two spaces apart; their letters do not


def double_up_try(record):
    """A double-up try of the game record: number, stake before, result, kept credits, HALF
    DOUBLE flag, chosen position and the five cards (the dealer's first)."""
    number, stake, result, _, kept, half, chosen, deal = struct.unpack("<HIIIIBBI", record)
    return number, stake, result, kept, half, chosen, unpack(deal)


def judge(cards, chosen):
    """0 lose, 1 push, 2 win: the chosen card's face against the dealer's, the ace highest."""
    d, p = cards[0] % 13, cards[chosen] % 13
    if p == d:
        return 1
    if d == 0:
        return 0
    return 2 if p == 0 or p > d else 0


def _medals(h):
    return "%d?%02d" % (h // 100, h % 100)  # "148.00": the point reads as no digit


class LastGamePages:
    """Deca poker's LAST GAME pages checked against the records read here: the main page's
    figures, schedule and cards, each try's figures, type, captions, result and cards, the booking
    rows; words are read by the letters the labels teach, cards by their pictures (CardFaces)."""

    def __init__(self, cab, game, base, keep=None):
        self.walk = lastgame.PageWalk(cab, game, base, keep)
        self.digits = self.walk.reader
        self.words = lastgame.WordReader(self.digits)
        self.cards = lastgame.CardFaces()
        self.entries = lastgame.entries(cab.save, cab.profile)
        self.rows = 0

    def _is(self, where, seen, want):
        assert seen == want, "%s reads %r, the backup gives %r" % (where, seen, want)
        self.rows += 1

    def _number(self, picture, where, row, want):
        self._is("%s row %d" % (where, row), self.digits.first(picture, row), want)

    def _words(self, picture, where, row, want, **at):
        self._is("%s row %d" % (where, row), self.words.read(picture, row, want, **at), want.replace(" ", ""))

    def check(self, g):
        """Every sub-page of stored game g (0 the newest)."""
        e = self.entries[g]
        tries = [double_up_try(t) for t in e["tries"]]
        newest = tries[0][0]
        pages = 1 if newest == 0 else 2 if newest <= 4 else 3
        for p, picture in enumerate(self.walk.pages(g, pages)):
            where = "game %d's page %d" % (g, p + 1)
            self._is(where + " title", lastgame.last_glyphs(self.digits, picture, lastgame.TITLE_ROW, 3),
                     "%d?%d" % (p + 1, pages))
            if p == 0:
                self._main(picture, where, e, tries)
            else:
                self._tries(picture, where, tries, p)

    def _main(self, picture, where, e, tries):
        played = e["bet"] != 0
        newest = tries[0][0]
        # Letters are learnt from the white labels of sections with data (the others are grey).
        for row, label in MAIN_LABELS.items():
            if (newest != 0) if 12 <= row <= 16 else played:
                self.words.learn(picture, row, label)
        if not played:
            for row in (1, 18):
                self._words(picture, where, row, NO_DATA, right=VALUES_END, grey=True)
            for row in (3, 4, 19, 20, 21, 22, 23):
                self._number(picture, where, row, "")
            self.cards.check_empty(picture, FIRST_DEAL_AT + HAND_AT, where)
        else:
            if "0" not in [c for _, c in self.digits.templates]:
                self.digits.learn_zero(picture, 24, time.strftime("%Y", time.localtime(e["time"])))
            rate = backup.RATES[e["rate_index"]]
            oldest = [t for t in tries if t[0] == 1]
            # The win that entered the double-up: what its first try staked and banked.
            main_win = oldest[0][1] + oldest[0][3] if oldest else e["win"]
            for row, want in ((1, e["game_no"]), (3, e["lines"] * e["bet"]), (4, main_win), (19, 10 * e["bet"]),
                              (20, e["win"]), (21, e["last_win"]), (22, e["hand_pay"] // rate),
                              (23, e["credit_after"] // rate)):
                self._number(picture, where, row, str(want))
            self._words(picture, where, 2, SCHEDULES[e["schedule"]], right=VALUES_END)
            self._is("%s row 18" % where, self.digits.first(picture, 18), "1?%d" % (100 // rate))
            for row, h in ((22, e["hand_pay"]), (23, e["credit_after"])):
                self._is("%s row %d's medals" % (where, row),
                         self.digits.text(lastgame.words(picture, lastgame._top(row), lastgame.VALUE_X, 760)[2]),
                         _medals(h))
            wild = e["schedule"] == DEUCES

            def face(code):
                return "wild" if wild and code in WILD_DEUCES else code
            cards = [(x, y, face(c)) for (x, y), c in zip(FIRST_DEAL_AT, unpack(e["first"]))]
            for (x, y), hand in zip(HAND_AT, e["finals"]):
                cards += [(x + 20 * k, y, face(c)) for k, c in enumerate(unpack(hand))]
            self.cards.check(picture, cards, where)
        if newest == 0:
            self._words(picture, where, 13, NO_DATA, right=VALUES_END, grey=True)
        else:
            for row, want in ((13, newest), (14, main_win if played else 0), (15, e["win"])):
                self._number(picture, where, row, str(want))

    def _tries(self, picture, where, tries, page):
        shown = min(tries[0][0], 8)
        for j in range(4):
            first, n = 7 * j, 4 * (page - 1) + j + 1
            at = (600, 240 + 126 * j)
            places = [(at[0] + 80 * i, at[1]) for i in range(5)]
            t = tries[shown - n] if n <= shown else None
            if t is None or t[0] == 0:
                self._words(picture, where, first + 1, NO_DATA, right=TRY_CARDS, grey=True)
                self.cards.check_empty(picture, places, where)
                continue
            self.words.learn(picture, first, "DOUBLE UP GAME")
            for row, label in TRY_LABELS.items():
                self.words.learn(picture, first + row, label)
            number, stake, result, kept, half, chosen, cards = t
            self._is("%s row %d" % (where, first), lastgame.last_glyphs(
                self.digits, picture, first, 3, right=lastgame.VALUE_X), "%d?%d" % (n, shown))
            for row, want in ((1, number), (3, stake), (4, result), (5, kept)):
                self._number(picture, where, first + row, str(want))
            self._words(picture, where, first + 2, "HALF DOUBLE" if half else "DOUBLE UP", right=TRY_CARDS)
            self._words(picture, where, first + 4, "RESULT? " + RESULTS[judge(cards, chosen)],
                        left=lastgame.NUMBER_END)
            # The captions stand under the dealer's card and the chosen one, 80 pixels a card apart.
            self._words(picture, where, first + 3, "DEALER PLAYER", left=lastgame.NUMBER_END)
            starts = [x for x, _ in lastgame.glyphs(picture, lastgame._top(first + 3), lastgame.NUMBER_END, 1280)]
            lefts = [x for i, x in enumerate(starts) if i == 0 or x - starts[i - 1] > CAPTION_GAP]
            self._is("%s row %d's captions" % (where, first + 3), [x - lefts[0] for x in lefts], [0, 80 * chosen])
            self.cards.check(picture, [(px, py, c) for (px, py), c in zip(places, cards)], where)
