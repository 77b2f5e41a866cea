#!/usr/bin/env python3
"""End to end: the date and time set on the test menu's DATE & TIME SETTING page hold after a restart.

The program is started with "test"; the operator goes to SETUP > DATE & TIME SETTING on the simulated
control panel, moves YEAR one on and decides WRITE BACKUP RAM. The simulated PC keeps its clock as a
battery clock does, in "clock.txt" beside the save data: the offset from the host's clock in 100 ns
ticks, as decimal text, read here with nothing of the program's code. The next start (a normal one)
stamps its power-on in backup block 2 (local seconds, read with struct): it falls in the year set.
"""
import argparse
import datetime
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL5, START, backup  # noqa: E402
from e2e.menu import TestMenu  # noqa: E402

BACKUP_ERROR = 29  # block 0: the start-up's backup error until the key clears it


def battery_offset(path):
    """The kept offset in seconds, or None while there is no whole file."""
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        return None
    if not text.endswith("\n"):
        return None
    return int(text) / 10000000.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--panelboard", required=True)
    ap.add_argument("--data", required=True)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard}
    with e2e.Cabinet(args.game, args.data, "clock_e2e_", boards, backend="gl") as cab:
        battery = os.path.join(os.path.dirname(cab.save), "clock.txt")
        cab.start()
        cab.wait("the first backup", lambda: backup.exists(cab.save))
        cab.turn_key_until(lambda: backup.region(cab.save, backup.COMMON)[BACKUP_ERROR] == 0, "the backup error cleared")
        cab.stop()
        assert battery_offset(battery) is None, "no clock kept before one is set"

        menu = TestMenu(cab, args.panelboard, os.path.join(cab.work, "frame"))
        today = datetime.date.today()
        menu.press(SEL5, 4)    # EXIT -> SOFT METER, GROSS METER, MAINTENANCE DATA, SETUP
        menu.press(START)
        menu.press(SEL5, 7)    # EXIT -> SYSTEM, GAME, SELECT GAME, MEDAL BANK, STARTUP MODE, VOLUME, DATE & TIME
        menu.press(START)
        menu.press(SEL5)       # EXIT -> YEAR
        menu.change_value(START)
        menu.press(SEL5, 7)    # YEAR -> MONTH, DAY, HOUR, MINUTE, SECOND, UNDO, WRITE BACKUP RAM
        # The write shows nothing on the page: pressed until the kept clock is there (a second write
        # keeps the same time, the page's time does not run).
        for _ in range(20):
            cab.press(START, 6)
            if e2e.poll(lambda: battery_offset(battery) is not None, 2.0):
                break
        cab.wait("the clock kept", lambda: battery_offset(battery) is not None)
        cab.stop()
        # One year on from the date the page was entered on, the time as it was (less the walk's seconds).
        try:
            later = today.replace(year=today.year + 1)
        except ValueError:  # 29 February: a day the month lacks becomes the first, as the page does
            later = today.replace(year=today.year + 1, day=1)
        year = (later - today).days * 86400
        offset = battery_offset(battery)
        assert abs(offset - year) < 3600, (offset, year)

        power_ons = backup.u32(backup.region(cab.save, backup.SYSMETER), backup.POWER_ON_TIMES)
        cab.start()
        cab.wait("the restart's power-on", lambda: backup.u32(
            backup.region(cab.save, backup.SYSMETER), backup.POWER_ON_TIMES) == power_ons + 1)
        stamped = backup.u64(backup.region(cab.save, backup.SYSMETER), backup.LAST_POWER_ON)
        shown = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=stamped)
        local_now = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=time.time() + time.localtime().tm_gmtoff)
        assert shown.year == later.year, (shown, later)
        assert abs((shown - local_now).total_seconds() - offset) < 3600, (shown, local_now, offset)
        cab.stop()
    print("clock end to end: the year set on DATE & TIME SETTING holds after a restart")
    return 0


if __name__ == "__main__":
    sys.exit(main())
