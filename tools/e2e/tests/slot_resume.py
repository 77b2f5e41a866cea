#!/usr/bin/env python3
"""The slot titles' screens across a power cut: the real program, headless on the simulated boards.

A table of titles and resume points: Zephyr's, Nocturne's and MosaicDePico's double-up choice and pick,
MosaicDePico's free spins, Nocturne's 12 Balette, Machinegun and bonus result. At each point the main
screen's picture is saved while the game waits there, the power is cut (SIGKILL, the boards powered), the
program started again, and once the resumed mode is up its picture is saved again: the boxes where the
point's own displays stand (the double-up's panels and odds, the dealers' board, the free-spin window, the
bonus game's backdrop) must show what they showed before the cut. The game is then played on to its end,
whose books are those of an uncut game: the started game booked once, a lost try winning nothing, the
bonus and the free spins paying what their stored hits and spins make, the money conserved after each.
`--title zephyr|mosaicdepico|nocturne` plays one title's rows (each title has a cabinet of its own).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import e2e  # noqa: E402
from e2e import SEL1, SEL2, nocturne, sets, wait_for  # noqa: E402
from e2e import mosaicdepico as msc  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402

DEADLINE = 480.0
SELECTED_TITLE = 98  # block 1's selected-title byte
APP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "titles")
Z, N, M = e2e.ZEPHYR, e2e.NOCTURNE, e2e.MOSAICDEPICO
# A saved picture is compared block by block: a block differs when its mean colour moved by more than
# TOLERANCE (of 255, summed over the channels) between the two pictures, read on a grid of every STEP-th
# pixel. A display that stands in both keeps its blocks, however its loops, blinks and counters run; one
# missing after the cut changes most of them.
BLOCK, STEP, TOLERANCE = 16, 4, 60
MOST_KEPT = 0.4  # the share of a box's blocks that may differ (a lost display changes two thirds and more)
SETTLE_POLLS = 45  # a display opened on entering a mode stands by then
# The restart's loading, warning and logo pages and the resumed mode's opening, in seconds at most.
RESTORE_WAIT = 90.0


def box(title, set_name, scene):
    return sets.picture_box(os.path.join(APP, title, "data", set_name + ".mset"), scene)


# The displays each resume point shows, by title: the boxes their pictures take at rest.
BOXES = {
    ("zephyr", "dup_pick"): [box("zephyr", "Zephyr_Slot_Dup", s) for s in ("Meter_01", "Paytable")],
    ("nocturne", "dup_pick"): [box("nocturne", "double_up", s) for s in ("background", "paytable")],
    ("mosaicdepico", "dup_select"): [box("mosaicdepico", "main", "WIN_Meter")],
    ("mosaicdepico", "dup_pick"): [box("mosaicdepico", "double_up", s) for s in
                                   ("d_up_credit_01", "d_up_credit_02", "d_up_credit_03", "d_up_credit_04",
                                    "d_up_odds")],
    ("mosaicdepico", "free_spins"): [box("mosaicdepico", "free_spin", "spin_window")],
    ("nocturne", "balette"): [box("nocturne", "Bonus_03", "BG")],
    ("nocturne", "machinegun"): [box("nocturne", "Bonus_02", "BG")],
    ("nocturne", "bonus_result"): [box("nocturne", "Result_Screen", "BG")],
}
# The main game each title's double-up is entered with: MosaicDePico's an ANY win alone, so its choice's
# presentation shows the hit list's groups only and leaves the win lines away.
DUP_WINS = {"zephyr": "win 1 20", "nocturne": "win 1 40", "mosaicdepico": "any 20"}


def changed_share(a, b, area):
    """The share of the box's blocks whose mean colour differs between the two pictures."""
    width = a[0]
    left, top, right, bottom = area
    changed = total = 0
    for by in range(top, bottom - BLOCK + 1, BLOCK):
        for bx in range(left, right - BLOCK + 1, BLOCK):
            diff = [0, 0, 0]
            n = 0
            for y in range(by, by + BLOCK, STEP):
                row = (y * width) * 3
                for x in range(bx, bx + BLOCK, STEP):
                    i = row + x * 3
                    for c in range(3):
                        diff[c] += a[2][i + c] - b[2][i + c]
                    n += 1
            total += 1
            if sum(abs(d) for d in diff) / n > TOLERANCE:
                changed += 1
    return changed / max(total, 1)


class Resume:
    def __init__(self, cab, base):
        self.cab, self.base = cab, base
        self.points = []  # (title, point, the largest share changed)

    def cut(self, title, point, resumed_mode, settle=SETTLE_POLLS):
        """The picture at the point, the power cut and the program started again: once the resumed
        mode's screen is up (its pictures saved until the point's boxes show what they showed, at most
        RESTORE_WAIT seconds), the point's displays stand as they were."""
        cab = self.cab
        cab.cp.polls(settle)
        before = save_frame(cab.game, self.base)
        mode = cab.mode()
        cab.kill()
        polled = cab.cp.requests()
        cab.start()
        # The stored mode stands in the backup from before the cut: the new run is up once it polls
        # the control panel (its saved-frame signal is set by then).
        cab.wait("the restarted program's polls", lambda: cab.cp.requests() > polled + 10)
        assert cab.mode() == mode == resumed_mode, (title, point, mode, cab.mode())
        boxes = BOXES.get((title, point), [])
        if not boxes:
            # A lamp of the point's own keys lights once the title takes input again.
            cab.wait("the panel lit again", cab.panel_up)
            print("slot resume: %s %s: resumed (no boxes read)" % (title, point), flush=True)
            return
        shares = []

        def restored():
            after = save_frame(cab.game, self.base)
            shares[:] = [changed_share(before, after, area) for area in boxes]
            return max(shares) <= MOST_KEPT

        try:
            wait_for("%s %s's displays restored" % (title, point), restored, RESTORE_WAIT)
        except AssertionError:
            keep_picture(self.base, "%s %s after the cut" % (title, point))
            raise AssertionError("%s %s: the restored screen lost what it showed (%r of a box's blocks changed)"
                                 % (title, point, shares))
        print("slot resume: %s %s: %s of the blocks changed" % (title, point, ", ".join("%.2f" % v for v in shares)),
              flush=True)
        self.points.append((title, point, max(shares)))


def select_title(cab, profile):
    cab.stop()
    cab.set_setting(SELECTED_TITLE, profile.title)
    cab.start()
    cab.turn_key_until(lambda: cab.mode() == profile.row("advertise"), "%s's attract wait" % profile.name)


def double_up_cut_twice(cab, play, resume, name):
    """A won game doubled up and lost, cut at the choice and in the pick: the lost try wins nothing."""
    p = cab.profile
    select, pick = p.rows("dup_select", "dup_pick")
    before = play.spin(DUP_WINS[name])
    cab.wait_mode(select, "the double-up choice")
    resume.cut(name, "dup_select", select)
    cab.force("dup", "lose")
    cab.hold(SEL1, lambda: cab.mode() == pick, "DOUBLE UP taken")
    resume.cut(name, "dup_pick", pick, settle=90)  # the dealer's reel has stood
    cab.hold(SEL2, lambda: cab.mode() != pick, "LEFT taken")
    s = play.settle()
    assert s["played"] == before["played"] + 1, ("the started game is booked once", before["played"], s)
    assert s["total_win"] == before["total_win"], "a lost try wins nothing"
    assert s["dup_loses"] == before["dup_loses"] + 1 and s["dup_played"] == before["dup_played"] + 1, s
    play.check("%s: the double-up cut at its choice and its pick" % name)


def mosaicdepico_free_spins(cab, play, resume):
    free = M.row("free_spins")
    before = play.spin("feature")
    msc.play_out(cab, M.row("spin"), "the main spin's end")
    cab.wait_mode(free, "the free spins")
    # Two spins played and stored, the window standing.
    wait_for("two free spins", lambda: cab.mode() != free or cab.s()["free_spins"] >= 2, DEADLINE)
    resume.cut("mosaicdepico", "free_spins", free, settle=10)
    msc.play_out(cab, free, "the resumed free spins' end")
    s = play.settle()
    assert s["played"] == before["played"] + 1
    assert s["total_win"] - before["total_win"] == s["rate"] * s["last_game"]["win"], s
    play.check("mosaicdepico: the free spins cut")


def nocturne_bonus(cab, play, resume):
    names = {nocturne.BALETTE: "balette", nocturne.MACHINEGUN: "machinegun", nocturne.RESULT: "bonus_result"}
    settle = {nocturne.BALETTE: 100, nocturne.MACHINEGUN: 200, nocturne.RESULT: 20}

    def cut(mode):
        # The shot's hit and reveal over (the result: its figures up), the game waiting again.
        if mode in names:
            resume.cut("nocturne", names[mode], mode, settle=settle[mode])

    before = play.spin("bonus 2 1 0")
    wait_for("the bonus", lambda: cab.mode() in nocturne.BONUS_MODES, DEADLINE)
    bonus = nocturne.BonusPlay(cab, cut=cut)
    bonus.play()
    assert nocturne.BALETTE in bonus.played and nocturne.RESULT in bonus.played, bonus.played
    s = play.settle()
    assert s["played"] == before["played"] + 1 and s["bonuses"] == before["bonuses"] + 1, s
    assert sum(s["bonus_award"]) - sum(before["bonus_award"]) == sum(s["last_game"]["awards"]), s
    play.check("nocturne: the bonus cut in 12 Balette, Machinegun and the result")


def main():
    # --title NAME plays one title's rows (CTest runs the three side by side); all three without it.
    only = None
    if "--title" in sys.argv:
        at = sys.argv.index("--title")
        only = sys.argv[at + 1]
        del sys.argv[at:at + 2]
    args, _, boards = e2e.player_setup("slot resume")
    points = []
    # A cabinet of its own for each title: the money check reads one title's meters against the credit.
    for profile, extra in ((Z, None), (M, mosaicdepico_free_spins), (N, nocturne_bonus)):
        name = profile.name.lower()
        if only is not None and name != only:
            continue
        with e2e.Cabinet(args.game, args.data, "slot_resume_%s_" % name, boards, profile=profile, forced=True,
                         backend="gl", deadline=DEADLINE, keep=args.keep) as cab:
            base = os.path.join(cab.work, "frame")
            cab.env["MS_SAVE_FRAME"] = base
            resume = Resume(cab, base)
            cab.first_start(Z.row("advertise"))
            if profile is not Z:
                select_title(cab, profile)
            play = e2e.SlotPlay(cab, "slot resume")
            cab.insert(300)
            play.check("%s: medals in" % profile.name)
            double_up_cut_twice(cab, play, resume, name)
            if extra:
                extra(cab, play, resume)
            cab.stop()
            points += resume.points
    assert points, "no title named %r" % only
    print("slot resume: every restored screen showed what it showed before its cut (%s), and every cut game "
          "booked what an uncut one does" % ", ".join("%s %s %.2f" % p for p in points))
    return 0


if __name__ == "__main__":
    sys.exit(main())
