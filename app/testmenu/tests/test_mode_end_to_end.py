#!/usr/bin/env python3
"""End to end: the real program started with "test" opens the test menus; the operator goes to
CLEAR BACKUP DATA > METER CLEAR on the simulated control panel (SELECT 4 back, START decides),
confirms YES and waits out the countdown, then leaves the test mode, which ends the run. A second
test-mode run takes METER & SETTING CLEAR; the start after it restarts the title with its own lines and bet.

The backup files "sram_%03d.bin" are read with struct, independently of the program's code:
the selected title's meter and last-game blocks, the credit and the waiting coins are cleared,
the meter clear is stamped, and every other block is byte for byte what it was.
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402

# One awaited condition on a heavily loaded machine, as the rig bounds it: only a fault reaches it.
DEADLINE = e2e.DEADLINE
COMMON, SETTING, SYSMETER = 0, 1, 2
ZPR_METER, ZPR_LASTGAME = 5, 6
# The blocks with files: 0 to 28 without the reserved ones (3 and 8 + 5t).
BLOCKS = [b for b in range(29) if b != 3 and (b < 4 or (b - 4) % 5 != 4)]
SELECT4, START = 4, 6
ROW_SETTING_CHANGED = 6  # "Game Setting Changed.": bit 6 of block 0's persistent error set


def region(save, block, copy=0):
    with open(os.path.join(save, "sram_%03d.bin" % (2 * block + copy)), "rb") as f:
        return f.read()


def wait_for(what, test):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        try:
            if test():
                return
        except (OSError, struct.error, IndexError):
            pass
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


class Simulator:
    def __init__(self, binary, link, log):
        self.log = open(log, "w")
        self.proc = subprocess.Popen([binary, "--link", link], stdin=subprocess.PIPE, stdout=self.log,
                                     stderr=subprocess.STDOUT, text=True, preexec_fn=e2e.lead_priority)
        wait_for("the simulator's pty", lambda: os.path.exists(link))

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def reports(self):
        """The board's whole report lines so far: a line still being written is left for later."""
        with open(self.log.name, encoding="latin-1") as f:
            return [l for l in f.read().split("\n")[:-1] if l.startswith("requests ")]

    def show(self):
        """The board's next report: (requests seen, button texts)."""
        seen = len(self.reports())
        self.send("show")
        found = []

        def reported():
            lines = self.reports()
            if len(lines) > seen:
                found.append(lines[seen])
                return True
            return False
        wait_for("the board's report", reported)
        line = found[0]
        return int(line.split()[1]), re.findall(r"\[([^\]]*)\]", line)

    def polls(self, n):
        """Waits until the program has polled the board n more times."""
        start = self.show()[0]
        wait_for("%d polls" % n, lambda: self.show()[0] >= start + n)

    def put_in(self, what, count, unblock=None, deadline=DEADLINE):
        """Medals or coins into the board once the game has polled it and opened that selector:
        an inhibited selector takes nothing (the board says so), so the put is tried again, after
        unblock() (what the game waits for before it opens the selector) when one is given."""
        def lines(prefix):
            with open(self.log.name, encoding="latin-1") as f:
                return [l for l in f.read().splitlines() if l.startswith(prefix)]
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            shown = len(lines("requests "))
            self.send("show")
            wait_for("the board's report", lambda: len(lines("requests ")) > shown)
            report = lines("requests ")[shown]
            # Past the connection's four requests the game has read the counters and set the outputs.
            if int(report.split()[1]) >= 5 and ("%s selector open" % what) in report:
                answered = len(lines(what + " "))
                self.send("%s %d" % (what, count))
                wait_for("the board's answer", lambda: len(lines(what + " ")) > answered)
                if lines(what + " ")[answered] == "%s %d in" % (what, count):
                    return
            elif unblock:
                unblock()
            time.sleep(0.1)
        raise AssertionError("the game never opened the %s selector" % what)

    def close(self):
        if self.proc.poll() is not None:
            return
        self.send("quit")
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        self.log.close()


def credit(save):
    return struct.unpack_from("<I", region(save, COMMON), 21)[0]


def lines_and_bet(save):
    return struct.unpack_from("<II", region(save, COMMON), 5)


def medal_in(save):
    return struct.unpack_from("<Q", region(save, ZPR_METER), 32)[0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--panelboard", required=True)
    ap.add_argument("--data", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="testmenu_e2e_")
    try:
        os.makedirs(os.path.join(work, "Data", "script"))
        os.makedirs(os.path.join(work, "Data", "SaveData"))
        shutil.copy(os.path.join(args.data, "ErrorString.csv"), os.path.join(work, "Data"))
        # The generated data set (pictures, fonts, sounds): the title plays, and opens the
        # selectors, only once its screens load.
        assert os.path.isdir(os.path.join(args.data, "design")), "the data set is not built"
        for name in os.listdir(args.data):
            if name not in ("script", "SaveData", "ErrorString.csv"):
                os.symlink(os.path.abspath(os.path.join(args.data, name)), os.path.join(work, "Data", name))
        with open(os.path.join(args.data, "script", "game_conf.lua")) as f:
            conf = f.read()
        conf = re.sub(r'\{ "IOBoardComPort",\s*\d+ \}', '{ "IOBoardComPort", 1 }', conf)
        conf = conf.replace('{ "CPBoardComPort",\t\t0 }', '{ "CPBoardComPort",\t\t2 }')
        assert '{ "IOBoardComPort", 1 }' in conf and '"CPBoardComPort",\t\t2' in conf
        with open(os.path.join(work, "Data", "script", "game_conf.lua"), "w") as f:
            f.write(conf)
        save = os.path.join(work, "Data", "SaveData", "save")
        log = os.path.join(work, "game.log")
        io = Simulator(os.path.abspath(args.ioboard), os.path.join(work, "io.tty"), os.path.join(work, "io.log"))
        cp = Simulator(os.path.abspath(args.panelboard), os.path.join(work, "cp.tty"), os.path.join(work, "cp.log"))
        # No picture is looked at: the null graphics device; the frames paced as the rig paces them.
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", MS_D3D9_BACKEND="null",
                   MS_TEST_FRAME_SPEED=str(e2e.FRAME_SPEED),
                   MS_COM1=os.path.join(work, "io.tty"), MS_COM2=os.path.join(work, "cp.tty"))
        game = None
        # The belly-box door switch is closed while the door is: the door is shut, so no door
        # error holds the selectors shut.
        cp.send("press 7")
        try:
            # A played cabinet: medals and coins booked by the program itself.
            game = subprocess.Popen([os.path.abspath(args.game)], cwd=work, env=env, stdout=open(log, "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=e2e.lead_priority)
            wait_for("the first backup", lambda: struct.unpack_from("<I", region(save, SYSMETER), 0)[0] == 1)
            # The fresh backup's "Backup RAM Data Bad." holds the selectors shut until the reset
            # key turns, each turn held and released over polls of the board.
            def turn_reset_key():
                io.send("input 8 1")
                io.polls(3)
                io.send("input 8 0")
                io.polls(3)
            io.put_in("medal", 5, turn_reset_key, 4 * DEADLINE)
            io.put_in("coin", 2, turn_reset_key, 4 * DEADLINE)
            # The coins are booked on a later poll than the medals: both, before the stop.
            wait_for("the credit and the coins", lambda: credit(save) == 500 and medal_in(save) == 5 and
                     region(save, COMMON)[70] == 2)
            game.terminate()
            assert game.wait(DEADLINE) == 0
            before = {b: region(save, b) for b in BLOCKS}
            assert region(save, COMMON)[70] == 2  # coins waiting for the exchange

            # The test-only start: the top menu opens by itself.
            game = subprocess.Popen([os.path.abspath(args.game), "test"], cwd=work, env=env,
                                    stdout=open(log, "a"), stderr=subprocess.STDOUT, preexec_fn=e2e.lead_priority)
            wait_for("the test-mode start", lambda: struct.unpack_from("<I", region(save, SYSMETER), 0)[0] == 2)
            # The top menu lit its guide: "BACK" over SELECT 4 (display 3).
            wait_for("the test menu", lambda: cp.show()[1][3:4] == ["BACK    "])

            def press(button, times=1):
                # Held and released over several requests each, so the program reads both edges
                # even while it also sends button texts (which count as requests too).
                for _ in range(times):
                    cp.send("press %d" % button)
                    cp.polls(12)
                    cp.send("release %d" % button)
                    cp.polls(12)

            press(SELECT4, 2)  # EXIT -> VERSION INFO -> CLEAR BACKUP DATA
            press(START)
            press(SELECT4, 3)  # EXIT -> ALL CLEAR -> METER & SETTING CLEAR -> METER CLEAR
            press(START)
            press(SELECT4)     # NO -> YES
            assert credit(save) == 500 and medal_in(save) == 5, "cleared before the confirmation"
            press(START)       # five seconds of countdown
            wait_for("the meter clear", lambda: credit(save) == 0 and medal_in(save) == 0)
            stamped = time.time()

            press(START)       # CLEARED: TEST or START leaves through the hidden EXIT
            press(SELECT4)     # METER CLEAR -> EXIT
            press(START)
            press(SELECT4, 6)  # CLEAR BACKUP DATA back round the eight lines to the top menu's EXIT
            cp.send("press %d" % START)  # leaving ends the run: no more polls to wait for
            assert game.wait(DEADLINE) == 0, "leaving the test-only start ends the run"

            after = {b: region(save, b) for b in BLOCKS}
            common = after[COMMON]
            assert struct.unpack_from("<I", common, 21)[0] == 0
            assert common[70] == 0
            # The meters are zero; the daily log inside the block (bytes 132 to 819) is stamped
            # again by the running program's day rotation right after the clear, with no takings.
            meter = after[ZPR_METER]
            assert set(meter[:132]) | set(meter[820:]) <= {0}, "the selected title's meters are cleared"
            for day in range(14):
                for log_ in range(2):
                    at = 132 + 16 + 48 * day + 24 * log_
                    assert struct.unpack_from("<II", meter, at + 8) == (0, 0), (day, log_)
            assert set(after[ZPR_LASTGAME]) <= {0}, "its last games are cleared"
            clear_time = struct.unpack_from("<Q", after[SYSMETER], 76)[0]
            assert abs(clear_time - (stamped + time.localtime(stamped).tm_gmtoff)) < 120, clear_time
            changed = [b for b in BLOCKS if before[b] != after[b]]
            assert set(changed) <= {COMMON, SYSMETER, ZPR_METER, ZPR_LASTGAME}, changed
            # Block 2 also counted the second power-on; nothing else in it changed but the clear time.
            sys_before, sys_after = bytearray(before[SYSMETER]), bytearray(after[SYSMETER])
            for lo, hi in ((0, 4), (28, 36), (76, 84)):
                sys_before[lo:hi] = sys_after[lo:hi]
            assert sys_before == sys_after

            # METER & SETTING CLEAR asks the next start for a play-state reset (error row 6 in the
            # persistent set); that start runs the title's own reset, so Zephyr comes back with
            # its 20 lines and a bet of 1, not the cleared block's zeros.
            # Fresh boards, so that the guide texts seen are this run's.
            io.close()
            cp.close()
            io = Simulator(os.path.abspath(args.ioboard), os.path.join(work, "io.tty"), os.path.join(work, "io3.log"))
            cp = Simulator(os.path.abspath(args.panelboard), os.path.join(work, "cp.tty"), os.path.join(work, "cp3.log"))
            game = subprocess.Popen([os.path.abspath(args.game), "test"], cwd=work, env=env,
                                    stdout=open(log, "a"), stderr=subprocess.STDOUT, preexec_fn=e2e.lead_priority)
            wait_for("the second test-mode start", lambda: struct.unpack_from("<I", region(save, SYSMETER), 0)[0] == 3)
            wait_for("the test menu again", lambda: cp.show()[1][3:4] == ["BACK    "])
            press(SELECT4, 2)  # EXIT -> VERSION INFO -> CLEAR BACKUP DATA
            press(START)
            press(SELECT4, 2)  # EXIT -> ALL CLEAR -> METER & SETTING CLEAR
            press(START)
            press(SELECT4)     # NO -> YES
            press(START)       # five seconds of countdown
            wait_for("the play-state reset asked for", lambda: region(save, COMMON)[29] & (1 << ROW_SETTING_CHANGED))
            game.terminate()
            assert game.wait(DEADLINE) == 0
            game = subprocess.Popen([os.path.abspath(args.game)], cwd=work, env=env, stdout=open(log, "a"),
                                    stderr=subprocess.STDOUT, preexec_fn=e2e.lead_priority)
            wait_for("the restart", lambda: struct.unpack_from("<I", region(save, SYSMETER), 0)[0] == 4)
            wait_for("the reset done", lambda: not region(save, COMMON)[29] & (1 << ROW_SETTING_CHANGED))
            assert lines_and_bet(save) == (20, 1), lines_and_bet(save)
            game.terminate()
            assert game.wait(DEADLINE) == 0
        finally:
            # A failed run must not leave the game running.
            if game is not None and game.poll() is None:
                game.kill()
                game.wait()
            io.close()
            cp.close()
        print("test mode end to end: METER CLEAR cleared exactly the selected title's meters; "
              "METER & SETTING CLEAR restarts the title with its own lines and bet")
        return 0
    except Exception:
        for name in ("game.log", "io.log", "cp.log", "io3.log", "cp3.log"):
            path = os.path.join(work, name)
            if os.path.exists(path):
                sys.stderr.write("--- %s\n%s\n" % (name, open(path, encoding="latin-1").read()[-4000:]))
        raise
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
