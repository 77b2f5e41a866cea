"""Playing Deca poker through the control-panel board and the touch panel, and reading its hands
back from the backup with the packed-card layout (five six-bit codes, card i in bits 6i..6i+5)
written out here, apart from the program's code."""
import re
import time

from . import money, touch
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
        self.cab.wait_mode(self.p.row("bet"), "bet reception")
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
