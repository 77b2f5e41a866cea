"""Zephyr played headless for the picture and frame-time scripts: the shared harness's cabinet with
the three simulated boards, forced outcomes and the generated art set in reach of the program."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, SEL2, START, wait_for  # noqa: E402,F401

Z = e2e.ZEPHYR
ADVERTISE, BET, BONUS, DUP_SELECT, DUP_PICK = Z.rows("advertise", "bet", "bonus", "dup_select", "dup_pick")


def add_arguments(ap):
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)


def cabinet(args, prefix):
    """The cabinet, on the graphics device MS_D3D9_BACKEND names (GL without it)."""
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    return e2e.Cabinet(args.game, args.data, prefix, boards, profile=Z, forced=True,
                       backend=os.environ.get("MS_D3D9_BACKEND", "gl"), skip_unseen=False)


def boot(cab):
    """A fresh backup: through the start-up check (the reset key) to the attract wait."""
    cab.first_start(ADVERTISE)
    return e2e.SlotPlay(cab, "zephyr play")


def play(cab, slot, kind):
    """One game of the forced kind from bet reception, collected at once when it wins."""
    cab.force("main", kind)
    cab.wait_mode(BET, "bet reception")
    cab.hold(START, lambda: cab.mode() != BET, "START taken")
    return slot.settle()
