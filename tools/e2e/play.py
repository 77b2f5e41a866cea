"""Playing a slot title through the control-panel board, by its profile's rows."""
import time

from . import money
from .rig import SEL1, SEL2, SEL5, START, wait_for

# A spin that has not ended after this many polls of the control-panel board (the program polls
# once a frame: 30 seconds at the cabinet's pace) is in the big-win show, which waits for START
# (reels, count-up and cues take a few seconds; START in a plain spin only hurries it). Counted in
# polls, the wait is as long in frames at any frame speed and on any load.
BIG_WIN_AFTER_POLLS = 900


class SlotPlay:
    def __init__(self, cab, name="scripted player"):
        self.cab, self.p, self.name = cab, cab.profile, name

    def s(self):
        return self.cab.s()

    def max_bet(self):
        self.cab.wait_mode(self.p.row("bet"), "bet reception")
        self.cab.hold(SEL5, lambda: self.s()["bet"] == self.p.max_bet, "MAX BET taken")

    def spin(self, kind):
        """Starts one game of the kind forced; returns the state before it, once its bet is booked."""
        self.cab.force("main", kind)
        before = self.s()
        self.cab.wait_mode(self.p.row("bet"), "bet reception")
        bet = self.p.total_bet(before)
        self.cab.hold(START, lambda: self.s()["credit"] == before["credit"] - bet, "the game's start")
        return before

    def double_up(self, kind):
        """One double-up try from the choice: DOUBLE UP, the try forced to the kind, LEFT picked.

        Returns the stake the try was played for and, after a won or pushed try, the state once the
        try is booked and the choice is back; after a lost try (the double-up is over) None."""
        cab = self.cab
        select, pick = self.p.rows("dup_select", "dup_pick")
        cab.wait_mode(select, "the double-up choice")
        before = self.s()
        cab.force("dup", kind)
        cab.hold(SEL1, lambda: cab.mode() == pick, "DOUBLE UP taken")
        cab.hold(SEL2, lambda: cab.mode() != pick, "LEFT taken")
        if kind == "lose":
            return before["dup_stake"], None
        cab.wait_mode(select, "the next choice")
        wait_for("the settled try", lambda: self.s()["dup_tries"] == before["dup_tries"] + 1, cab.deadline)
        return before["dup_stake"], self.s()

    def double_up_game(self, win, kind):
        """A game forced to the win, doubled up once with a try of the kind, then settled.

        The try's end is booked as the money rule gives it: a lost try wins nothing and counts a
        loss, a kept stake is collected into the total win. Returns the stake and the state after
        the try (None after a loss), for the title's own rule of what a try makes of its stake."""
        before = self.spin(win)
        stake, after_try = self.double_up(kind)
        s = self.settle()
        if after_try is None:
            assert s["total_win"] == before["total_win"], "a lost try wins nothing"
            assert s["dup_loses"] == before["dup_loses"] + 1, s
        else:
            assert s["total_win"] - before["total_win"] == s["rate"] * after_try["dup_stake"], s
        assert s["dup_played"] == before["dup_played"] + 1, s
        return stake, after_try

    def resting(self):
        return self.cab.mode() in self.p.rows(*self.p.resting)

    def settle(self, after_cut=False):
        """Plays whatever is pending (collect, LEFT, attendant) until the cabinet rests again.

        After a power cut block 0 names the resumed mode from the first frame on, while the warning
        and logo pages still hold the title: it rests only once the panel has lit again. A forced
        outcome still waiting is stale once the cabinet rests: the cut came before the game
        started, and nothing presses START again."""
        cab, p = self.cab, self.p
        presses = {p.row(name): button for name, button in p.settle_presses.items()}
        attendant, spin = p.row("attendant"), p.row("spin")
        end = time.monotonic() + cab.deadline
        spin_since = None
        # After a cut block 0 names the spin from the first frame, but the warning and logo pages
        # play first: a spin counts towards the big-win show only once the title takes input, or
        # START held for a show that is not there starts the next game as the resumed one ends.
        title_up = not after_cut
        while time.monotonic() < end:
            mode = cab.mode()
            up = cab.panel_up() if after_cut else not cab.forced_pending("main")
            title_up = title_up or up
            counting = mode == spin and title_up
            spin_since = (cab.cp.requests() if spin_since is None else spin_since) if counting else None
            if mode in p.rows(*p.resting) and up:
                # Still at rest some polls later: the game's last frames have passed.
                cab.cp.polls(15)
                if self.resting():
                    if after_cut:
                        cab.drop_forced("main")
                    return self.s()
            if mode in presses:
                cab.hold(presses[mode], lambda: cab.mode() != mode, "the choice taken in mode row %d" % mode)
            elif mode == attendant:
                cab.turn_key()
            elif spin_since is not None and cab.cp.requests() - spin_since > BIG_WIN_AFTER_POLLS:
                # A win above DOUBLE UP TRY LIMIT: the big-win show plays until START asks it to end.
                cab.hold(START, lambda: cab.mode() != spin, "the big-win show's end")
            time.sleep(0.2)
        raise AssertionError("the game did not come to rest: %r (game %s)" % (cab.mode(), cab.alive()))

    def check(self, what):
        print("%s: %s (%.1f s)" % (self.name, what, time.monotonic() - self.cab.began), flush=True)
        return money.check(self.cab, what)
