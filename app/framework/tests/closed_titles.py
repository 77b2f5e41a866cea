#!/usr/bin/env python3
"""The titles whose play is not built, through the real program: no medal taken, none kept.

Deca poker is selected in the backup (block 1) and the program started headless on the simulated
boards. In the title's wait both medal selectors must stay inhibited (the I/O board's outputs, as the
board sees them). A credit brought in from Zephyr (medals inserted while Zephyr waits for bets) must
leave again by the credit clear (PAYOUT with the reset key held) to an attendant. The credit, the paid
medals and the hand pay are read back from the backup files with struct.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import PAYOUT, RESET_KEY, backup  # noqa: E402

SELECTED_TITLE = 98  # block 1's selected-title byte
ZEPHYR_WAIT = e2e.ZEPHYR.row("advertise")
# The I/O board's outputs: selector 0 is inhibited by output 3 on, selector 1 by output 4 off.
SELECTOR0_INHIBIT, SELECTOR1_ENABLE = 0x08, 0x10

# Title, its mode rows (block 0's resume id: the wait, the hand pay) and how the credit brought
# in leaves (None: only the selectors are checked, the money rule being the same modes' code).
TITLES = [
    (e2e.DECA_POKER, 77, 78, "credit clear"),
]


def outputs(cab):
    """The first byte of the outputs the program last sent to the I/O board."""
    line = cab.io.show()
    return int(line.split("outputs ")[1].split()[0], 16)


def select(cab, title, wait, name):
    """Selects the title and starts the program until the title waits. A start-up page may wait
    for the reset key (the card reader's firmware warning, when a reader service on the machine
    reports one), so the key is turned until the title's wait is reached, as after a first start."""
    cab.stop()
    cab.set_setting(SELECTED_TITLE, title)
    cab.start()
    cab.turn_key_until(lambda: cab.mode() == wait, name + "'s wait")


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard}
    with e2e.Cabinet(args.game, args.data, "closed_titles_", boards, profile=e2e.ZEPHYR) as cab:
        cab.first_start(ZEPHYR_WAIT)
        # The lock-outs of a title that plays open the selectors.
        cab.wait("Zephyr's selectors open", lambda: outputs(cab) & (SELECTOR0_INHIBIT | SELECTOR1_ENABLE) ==
                 SELECTOR1_ENABLE)
        for profile, wait, attendant, way in TITLES:
            print("closed titles: %s, %s" % (profile.name, way or "selectors"), flush=True)
            if way is not None:
                if cab.profile is not e2e.ZEPHYR:
                    cab.profile = e2e.ZEPHYR
                    select(cab, 0, ZEPHYR_WAIT, "Zephyr")
                cab.insert(3)
            cab.profile = profile
            select(cab, profile.title, wait, profile.name)
            cab.wait(profile.name + "'s selectors inhibited",
                     lambda: outputs(cab) & (SELECTOR0_INHIBIT | SELECTOR1_ENABLE) == SELECTOR0_INHIBIT)
            if way is None:
                continue
            before = cab.s()
            assert before["credit"] == 300, before
            if way == "payout":
                cab.hold(PAYOUT, lambda: cab.credit() < 300, "PAYOUT taken")
                cab.wait("the credit paid out", lambda: cab.credit() == 0)
                after = cab.s()
                assert after["medal_out"] == before["medal_out"] + 3, (before, after)
                assert cab.mode() == wait, cab.mode()
            else:
                cab.io.set_input(RESET_KEY, True)
                cab.hold(PAYOUT, lambda: cab.mode() == attendant, "the credit clear")
                after = cab.s()
                cab.io.set_input(RESET_KEY, False)
                assert after["credit"] == 0 and after["hand_cause"] == 4, after
                assert after["attendant_medals"] == before["attendant_medals"] + 3, (before, after)
                cab.turn_key_until(lambda: cab.mode() == wait, "the attendant's confirmation")
                assert cab.s()["hand_cause"] == 0
            assert outputs(cab) & (SELECTOR0_INHIBIT | SELECTOR1_ENABLE) == SELECTOR0_INHIBIT
    print("closed titles: passed", flush=True)


if __name__ == "__main__":
    main()
