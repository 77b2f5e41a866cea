#!/usr/bin/env python3
"""Pay-outs on a slow and on a failing disk, cut short by power cuts: the real program on the simulated
boards, every fdatasync and fsync made slow by a preloaded library (which can also make them fail).

One of three runs (--run):
- end: syncs 300 ms slow, a PAYOUT of 60 medals, the program killed as the board reports nothing left to
  pay, and again at a seeded moment after it.
- first: syncs 100 ms slow, killed as the board pays a pay-out's first medal, and at a seeded moment within
  its first medals.
- failing: syncs 100 ms slow and failing from the pay-out's tenth medal until the disk comes back: the hopper halts with its
  count on the board, and once a store succeeds it pays the rest of the 100 medals; the selectors take
  medals and coins again, all without the reset key. Then once more with the power cut while the disk fails.

After each restart the backup's books (medals out, credit) must be what the board paid: the frames
that booked the last medals may still have been with the writer at the cut.
"""
import argparse
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import e2e  # noqa: E402
from e2e import PAYOUT, backup  # noqa: E402

MEDALS = 60
# The selected title's byte of the settings block.
SELECTED_TITLE = 98
TITLES = {"zephyr": e2e.ZEPHYR, "nocturne": e2e.NOCTURNE, "mosaicdepico": e2e.MOSAICDEPICO,
          "regent": e2e.REGENT, "decapoker": e2e.DECA_POKER}


def board_state(cab):
    """(medals the hopper paid in all, what it reports still to pay, whether it runs)."""
    words = cab.io.show().replace(",", "").split()
    paid = int(words[words.index("paid") + 1])
    remaining = int(words[words.index("remaining") + 1])
    return paid, remaining, "(running)" in words


def catches_sigterm(pid):
    """Whether the process has installed its SIGTERM handler (/proc's caught-signals mask)."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("SigCgt:"):
                return int(line.split()[1], 16) & (1 << (15 - 1)) != 0
    return False


def press_payout(cab):
    """Waits for the bet reception, presses PAYOUT for the whole credit until the board pays its first
    medal. Returns (the state before, the board's paid count before, the medals asked)."""
    cab.wait_mode(cab.profile.row("bet"), "bet reception")
    before = cab.s()
    paid_before = board_state(cab)[0]
    cab.hold(PAYOUT, lambda: board_state(cab)[0] > paid_before, "the pay-out's start")
    return before, paid_before, before["credit"] // 100


def wait_books(cab, before, paid, what):
    """Waits until the books show `paid` medals out since `before`, the credit lowered by as many."""
    def booked():
        s = cab.s()
        return s["medal_out"] - before["medal_out"] == paid and s["credit"] == before["credit"] - 100 * paid

    try:
        cab.wait("the books to match the board", booked)
    except AssertionError:
        raise AssertionError("%s: the board paid %d, the books show %d out and credit %d (before: %r)"
                             % (what, paid, cab.s()["medal_out"] - before["medal_out"], cab.s()["credit"], before))


def pay_and_cut(cab, at_end, after):
    """Presses PAYOUT for the whole credit, kills the program `after` seconds past the board's last
    medal (at_end) or its first, starts it again and checks the books against the board: what the
    hopper did not pay stays on the credit."""
    before, paid_before, medals = press_payout(cab)
    if at_end:
        cab.wait("the board's last medal", lambda: board_state(cab)[0] == paid_before + medals
                 and not board_state(cab)[2])
    if after:
        time.sleep(after)
    cab.kill()
    cab.start()
    paid = board_state(cab)[0] - paid_before
    what = "cut %.2f s after the %s medal" % (after, "last" if at_end else "first")
    wait_books(cab, before, paid, what)
    assert paid == medals if at_end else 0 < paid <= medals, (what, paid, medals)
    e2e.money.check(cab, what)


def pay_through_a_failing_disk(cab, fail_file, cut):
    """The whole credit asked (100 medals unless cut), the disk refusing its syncs from the tenth medal
    paid until the hopper has stood a while. Without a cut the pay-out goes on by itself once a store
    succeeds and pays them all, the books show them all, and the selectors take medals and coins again;
    with one (the power goes while the disk fails, and the disk is back after the restart) the books
    are what the board paid and the rest stays on the credit. No key is turned."""
    credit = cab.credit() // 100
    if credit < 100:
        cab.insert(100 - credit)
    before, paid_before, medals = press_payout(cab)
    assert medals == 100 or cut, medals
    cab.wait("the tenth medal", lambda: board_state(cab)[0] >= paid_before + 10)
    with open(fail_file, "w"):
        pass
    def halted_for_good():
        # The writer's short halts come and go; the disk's lasts: a second's polls without a medal.
        state = board_state(cab)
        cab.io.polls(30)
        return not state[2] and board_state(cab) == state

    cab.wait("the hopper to halt for the disk", halted_for_good)
    halted = board_state(cab)
    assert halted[1] > 0 and halted[0] < paid_before + medals, halted  # its count kept on the board
    report = cab.io.show()
    assert "medal selector open" not in report and "coin selector open" not in report, report
    if cut:
        cab.kill()
        os.remove(fail_file)
        cab.start()
        paid = board_state(cab)[0] - paid_before
        wait_books(cab, before, paid, "cut while the disk failed")
        assert 10 <= paid < medals, (paid, medals)
        e2e.money.check(cab, "after a cut while the disk failed")
        return
    os.remove(fail_file)
    cab.wait("the rest of the pay-out", lambda: board_state(cab)[0] == paid_before + medals
             and not board_state(cab)[2])
    wait_books(cab, before, medals, "the disk back after failing from the tenth medal")
    cab.insert(3)  # the medal selector opens again by itself
    coins = cab.s()["coin_in"]
    cab.io.put_in("coin", 1)
    cab.wait("a coin taken", lambda: cab.s()["coin_in"] == coins + 1)
    e2e.money.check(cab, "after the failing disk came back")


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data", "slow-sync"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--title", choices=sorted(TITLES), default="zephyr")
    ap.add_argument("--run", choices=("end", "first", "failing"), default="end",
                    help="end: syncs 300 ms slow, cuts at the pay-out's end; first: syncs 100 ms slow, cuts at its "
                         "first medals; failing: syncs 100 ms slow that fail from the tenth medal for a while")
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 30)
    print("slow sync pay-out: power-cut seed %d (rerun with --seed %d)" % (seed, seed), flush=True)
    rng = random.Random(seed)
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    inherited = os.environ.get("LD_PRELOAD")
    slow = {"LD_PRELOAD": os.path.abspath(args.slow_sync) + (":" + inherited if inherited else ""),
            "E2E_SLOW_SYNC_MS": "300" if args.run == "end" else "100"}
    profile = TITLES[args.title]
    with e2e.Cabinet(args.game, args.data, "slow_sync_payout_", boards, profile=e2e.ZEPHYR) as cab:
        fail_file = os.path.join(cab.work, "disk_refuses")
        if args.run == "failing":
            slow["E2E_SYNC_FAIL_FILE"] = fail_file
        cab.first_start(e2e.ZEPHYR.row("advertise"))
        cab.stop()
        cab.profile = profile
        cab.set_setting(SELECTED_TITLE, profile.title)
        # 100 medals a hopper size, no limit per run, PAYOUT INTERRUPT 0: one pay-out pays it all.
        cab.set_setting(backup.HOPPER_SIZE, 0)
        cab.set_setting(backup.HOPPER_LIMIT, 2)
        cab.set_setting(backup.PAYOUT_INTERRUPT, 0)
        cab.env.update(slow)
        cab.start()
        cab.turn_key_until(lambda: cab.mode() == profile.row("advertise"), "%s's attract wait" % profile.name)
        if args.run == "end":
            for after in (0.0, rng.uniform(0.0, 0.6)):
                cab.insert(MEDALS)
                pay_and_cut(cab, True, after)
        elif args.run == "first":
            for after in (0.0, rng.uniform(0.0, 0.15)):
                cab.insert(MEDALS)
                pay_and_cut(cab, False, after)
        else:
            pay_through_a_failing_disk(cab, fail_file, False)
            pay_through_a_failing_disk(cab, fail_file, True)
        # The last restart may have booked everything before the program's start-up was over: the
        # clean stop waits until the program catches SIGTERM.
        cab.wait("the program's stop signals", lambda: catches_sigterm(cab.game.pid))
        cab.stop()
    print("slow sync pay-out (%s): %s: the books are what the board paid" % (args.run, profile.name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
