"""Playing Nocturne's bonus through the simulated boards: the doors, Shotgun, Machinegun and 12 Balette.

Every choice is read from the backup (the doors used, the targets' extra cards, the shot masks) and
made with the control-panel keys or, for 12 Balette's targets, with taps on the touch panel. A power
cut can be asked for in any bonus mode, at a seeded number of board polls after the mode is entered."""
from .profiles import NOCTURNE
from .rig import SEL2, SEL3, SEL4, START
from .touch import TouchMap, tap

N = NOCTURNE
INTRO, SELECT, SHOTGUN, MACHINEGUN, BALETTE, RESULT = N.rows(
    "bonus_intro", "bonus_select", "shotgun", "machinegun", "balette", "bonus_result")
BONUS_MODES = (INTRO, SELECT, SHOTGUN, MACHINEGUN, BALETTE, RESULT)
CHOICE_KEYS = (SEL2, SEL3, SEL4)  # LEFT, MIDDLE, RIGHT
# 12 Balette's targets 0 to 11 (touch zones 187 to 198): two rows of six on the 1280 x 1024 screen.
BALETTE_X = ((32, 216), (240, 424), (448, 624), (656, 832), (856, 1040), (1064, 1248))
BALETTE_Y = ((208, 456), (528, 776))
def balette_point(target):
    (left, right), (top, bottom) = BALETTE_X[target % 6], BALETTE_Y[target // 6]
    return (left + right) // 2, (top + bottom) // 2


class BonusPlay:
    """Plays the bonus from whatever mode it is in until it has left the bonus modes.

    The Shotgun pick and the first 12 Balette shot take the target with the extra card, so a bonus
    whose order is (0, 2, 1) plays all three games; 12 Balette then shoots its END target.
    cut: a callable(mode) that cuts the power and restarts the program, asked once per bonus mode:
    on entering the intro and the result, right after the first choice in the others."""

    def __init__(self, cab, cut=None):
        self.cab, self.cut = cab, cut
        self.touch = TouchMap()
        self.played = []  # the bonus modes entered, in order
        self._cut_done = set()

    def s(self):
        return self.cab.s()

    def _cut(self, mode):
        if self.cut is None or mode in self._cut_done:
            return False
        self._cut_done.add(mode)
        self.cut(mode)
        return True

    def play(self):
        entered = None
        while True:
            mode = self.cab.mode()
            if mode not in BONUS_MODES:
                return
            if mode != entered:
                entered = mode
                self.played.append(mode)
                if mode in (INTRO, RESULT) and self._cut(mode):
                    entered = None
                    continue
            if self._act(mode) and mode not in (INTRO, RESULT) and self._cut(mode):
                entered = None

    def _take_result(self):
        """The bonus result stands until START (a START hurrying its count-up or ending its big-win
        show is taken first): START is pressed until the result has gone."""
        self.cab.hold(START, lambda: self.cab.mode() != RESULT, "the bonus result taken")

    def _act(self, mode):
        """One choice of the mode; False when it has none to make now."""
        cab = self.cab
        s = self.s()
        if mode == SELECT:
            free = [d for d in range(3) if not s["doors"][d]]
            cab.hold(CHOICE_KEYS[free[0]], lambda: cab.mode() != SELECT, "a door chosen")
            return True
        if mode == SHOTGUN and s["shotgun_pick"] == 0:
            with_card = [t for t in range(3) if s["shotgun_extra"][t]]
            key = CHOICE_KEYS[with_card[0] if with_card else 0]
            # START skips the intro movie; the pick is taken once the targets stand.
            cab.wait("the Shotgun pick", lambda: cab.mode() != SHOTGUN or self.s()["shotgun_pick"] != 0 or
                     cab.press(START) or cab.press(key) or False)
            return True
        if mode == MACHINEGUN:
            mask = s["mg_mask"]
            shots = [(1, SEL4), (2, SEL3)] + ([(4, SEL2)] if s["mg_unlock"] else [])
            for bit, key in shots:
                if not mask & bit:
                    cab.hold(key, lambda: cab.mode() != MACHINEGUN or self.s()["mg_mask"] & bit, "a monitor shot")
                    return True
        if mode == BALETTE:
            mask = s["balette_mask"]
            shot = [t for t in range(12) if mask & (1 << t)]
            if not any(s["balette_entries"][t] == 9 for t in shot):
                extra = s["balette_extra"] - 1
                end = s["balette_entries"].index(9)
                target = extra if extra >= 0 and extra not in shot else end
                x, y = balette_point(target)
                cab.wait("a target shot", lambda: cab.mode() != BALETTE or self.s()["balette_mask"] != mask or
                         tap(cab, x, y, self.touch) or cab.cp.polls(10) or False)
                return True
        if mode == RESULT:
            self._take_result()
            return True
        cab.cp.polls(5)
        return False
