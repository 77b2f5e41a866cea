#!/usr/bin/env python3
"""A pay-out on a slow disk, cut short by a power cut as it ends: the real program on the simulated
boards, every fdatasync and fsync made 300 ms slow by a preloaded library, a PAYOUT of 60 medals,
and the program killed as the board reports nothing left to pay, and again at a seeded moment after
it. After each restart the backup's books (medals out, credit) must be what the board paid: the
frames that booked the last medals may still have been with the writer at the cut.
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


def pay_and_cut(cab, rng, after):
    """Presses PAYOUT for the whole credit, kills the program `after` seconds past the board's last
    medal, starts it again and checks the books against the board."""
    p = cab.profile
    cab.wait_mode(p.row("bet"), "bet reception")
    before = cab.s()
    paid_before = board_state(cab)[0]
    medals = before["credit"] // 100
    cab.hold(PAYOUT, lambda: board_state(cab)[0] > paid_before, "the pay-out's start")
    cab.wait("the board's last medal", lambda: board_state(cab)[0] == paid_before + medals
             and not board_state(cab)[2])
    if after:
        time.sleep(after)
    cab.kill()
    cab.start()
    paid = board_state(cab)[0] - paid_before

    def booked():
        s = cab.s()
        return s["medal_out"] - before["medal_out"] == paid and s["credit"] == before["credit"] - 100 * paid

    try:
        cab.wait("the books to match the board", booked)
    except AssertionError:
        raise AssertionError("cut %.2f s after the last medal: the board paid %d, the books show %d out and "
                             "credit %d (before: %r)" % (after, paid, cab.s()["medal_out"] - before["medal_out"],
                                                         cab.s()["credit"], before))
    assert paid == medals, (paid, medals)
    e2e.money.check(cab, "after the cut %.2f s past the pay-out's end" % after)


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data", "slow-sync"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--title", choices=sorted(TITLES), default="zephyr")
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 30)
    print("slow sync pay-out: power-cut seed %d (rerun with --seed %d)" % (seed, seed), flush=True)
    rng = random.Random(seed)
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    inherited = os.environ.get("LD_PRELOAD")
    slow = {"LD_PRELOAD": os.path.abspath(args.slow_sync) + (":" + inherited if inherited else ""),
            "E2E_SLOW_SYNC_MS": "300"}
    profile = TITLES[args.title]
    with e2e.Cabinet(args.game, args.data, "slow_sync_payout_", boards, profile=e2e.ZEPHYR) as cab:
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
        for after in (0.0, rng.uniform(0.0, 0.6)):
            cab.insert(MEDALS)
            pay_and_cut(cab, rng, after)
        # The last restart may have booked everything before the program's start-up was over: the
        # clean stop waits until the program catches SIGTERM.
        cab.wait("the program's stop signals", lambda: catches_sigterm(cab.game.pid))
        cab.stop()
    print("slow sync pay-out: %s: every cut booked what the board paid" % profile.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
