#!/usr/bin/env python3
"""End to end: what the real program shows at start-up and in its test menu, read off its saved frames
(MS_SAVE_FRAME, SIGUSR1) with ImageMagick.

- The reset key held through the start-up check: the error page says "WARNING    TURN OFF THE RESET KEY
  SW." (and nothing else) until the key is turned off.
- No I/O board: the console names the port that could not be opened; the screen shows the start-up check
  list with its "I/O BOARD COM" line at work, not a door page for doors nobody has read.
- The test-only start: the saved frame shows the menus and their header (title, date and time, "MAIN ID").
"""
import argparse
import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import RESET_KEY, backup  # noqa: E402
from e2e.frames import crop, keep_picture, save_frame  # noqa: E402

DEADLINE = 240.0  # bounds a fault only: on a heavily loaded machine one step takes a minute or more
# Main-screen pixel boxes (left, top, right, bottom), right and bottom exclusive.
RESET_WARNING = (260, 816, 700, 846)   # "WARNING    TURN OFF THE RESET KEY SW." at y 826
DOOR_PANEL = (160, 744, 1120, 816)     # the translucent panel behind the door lines
IO_BOARD_LINE = (200, 230, 420, 256)   # "I/O BOARD COM", main line 2 at y 240
MENU_TITLE = (20, 26, 400, 50)         # the selected title's name at (20, 36)
MENU_CLOCK = (1000, 26, 1280, 50)      # the date and time, right-aligned at y 36
MENU_MAIN_ID = (900, 62, 1280, 86)     # "MAIN ID    ..." at y 72
MENU_BODY = (0, 100, 1280, 900)
BACKUP_ERROR = 29  # block 0's byte that holds the start-up's backup error until the key clears it


def wait_for(what, test, deadline=DEADLINE):
    e2e.wait_for(what, test, deadline)


def lit_pixels(picture, box):
    """Pixels with any bright channel in the box."""
    region = crop(picture, box)
    return sum(1 for i in range(0, len(region), 3) if max(region[i:i + 3]) > 96)


def wait_for_picture(game, base, what, test):
    """Saves frames until one passes the test; returns it. Each frame is drawn after its request."""
    seen = {}

    def shown():
        seen["picture"] = save_frame(game, base)
        return test(seen["picture"])

    try:
        wait_for(what, shown, 2 * DEADLINE)
    except AssertionError:
        keep_picture(base, what)
        raise
    return seen["picture"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--data", required=True)
    args = ap.parse_args()
    # The pictures are looked at: the GL device, except for the first start, which shows nothing checked.
    # The cabinet's own pace: the start-up's frame-counted first wait must outlast the I/O board's
    # connection, which takes wall time, for the key held from power-on to be seen at its check.
    with e2e.Cabinet(args.game, args.data, "medalslots_startup_", {"io": args.ioboard}, deadline=DEADLINE,
                     frame_speed=1) as cab:
        save, sim = cab.save, cab.io
        frames = {"MS_SAVE_FRAME": os.path.join(cab.work, "frame"), "MS_D3D9_BACKEND": "gl"}
        base = frames["MS_SAVE_FRAME"]

        def started(times):
            wait_for("start %d" % times, lambda: backup.u32(backup.region(save, backup.SYSMETER),
                                                             backup.POWER_ON_TIMES) == times)

        # A fresh backup stops on "Backup RAM Data Bad." until the key is turned; the console says how.
        cab.start()
        started(1)
        assert "turn the reset key" in cab.output() and "Home" in cab.output(), cab.output()
        wait_for("the backup error cleared",
                 lambda: cab.turn_key() or backup.region(save, backup.COMMON)[BACKUP_ERROR] == 0)
        cab.stop()

        # The reset key held from power-on: the warning, and only it, until the key is off.
        sim.set_input(RESET_KEY, True, polls=0)
        game = cab.start(frames)
        started(2)  # before any signal: the program's handler is in place by then
        warned = wait_for_picture(game, base, "the reset-key warning", lambda p: lit_pixels(p, RESET_WARNING) > 200)
        assert warned[:2] == (1280, 1024), warned[:2]
        assert lit_pixels(warned, (160, 420, 1120, 620)) == 0, "no error is shown with the warning"
        sim.set_input(RESET_KEY, False)
        wait_for_picture(game, base, "the warning gone", lambda p: lit_pixels(p, RESET_WARNING) == 0)
        cab.stop()

        # No I/O board at all: the console says which port and why, the check list shows the board's line.
        cab.boards.pop("io").close()
        del cab.env["MS_COM1"]
        open(cab.log, "w").close()
        game = cab.start(frames)
        started(3)
        checking = wait_for_picture(game, base, "the I/O board line of the start-up check",
                                    lambda p: lit_pixels(p, IO_BOARD_LINE) > 100)
        assert lit_pixels(checking, DOOR_PANEL) == 0, "no door page before any board has reported"
        cab.stop()
        said = cab.output()
        assert "COM1 cannot be opened: no device is mapped (MS_COM1 is not set)" in said, said

        # The test-only start: the menus and their header are in the saved frame.
        test_game = cab.start(frames, args=["test"])
        started(4)
        menu = wait_for_picture(test_game, base, "the test menu",
                                lambda p: lit_pixels(p, MENU_BODY) > 2000 and lit_pixels(p, MENU_MAIN_ID) > 50)
        for name, box in (("title", MENU_TITLE), ("date and time", MENU_CLOCK), ("MAIN ID", MENU_MAIN_ID)):
            assert lit_pixels(menu, box) > 50, "the header's " + name + " is drawn"
        test_game.send_signal(signal.SIGTERM)
        test_game.wait(DEADLINE)
        # A program stopped cleanly takes its shared memories with it (the medal-bank block too).
        left = sorted(n for n in os.listdir("/dev/shm") for scope in cab.ipc_scopes() if n.startswith(scope))
        assert not left, "the stopped test-only start left shared memory behind: %s" % left
    print("start-up screens: the reset-key warning, the board's check line without a board, the test menu saved")
    return 0


if __name__ == "__main__":
    sys.exit(main())
