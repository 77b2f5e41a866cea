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
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import end_to_end as e2e  # noqa: E402  the board simulator, the backup and the frame readers

RESET_KEY = 8  # the simulated board's input of the reset key switch
# Main-screen pixel boxes (left, top, right, bottom), right and bottom exclusive.
RESET_WARNING = (260, 816, 700, 846)   # "WARNING    TURN OFF THE RESET KEY SW." at y 826
DOOR_PANEL = (160, 744, 1120, 816)     # the translucent panel behind the door lines
IO_BOARD_LINE = (200, 230, 420, 256)   # "I/O BOARD COM", main line 2 at y 240
MENU_TITLE = (20, 26, 400, 50)         # the selected title's name at (20, 36)
MENU_CLOCK = (1000, 26, 1280, 50)      # the date and time, right-aligned at y 36
MENU_MAIN_ID = (900, 62, 1280, 86)     # "MAIN ID    ..." at y 72
MENU_BODY = (0, 100, 1280, 900)


def lit_pixels(picture, box):
    """Pixels with any bright channel in the box."""
    region = e2e.crop(picture, box)
    return sum(1 for i in range(0, len(region), 3) if max(region[i:i + 3]) > 96)


def make_work(data):
    work = tempfile.mkdtemp(prefix="medalslots_startup_")
    os.makedirs(os.path.join(work, "Data", "script"))
    os.makedirs(os.path.join(work, "Data", "SaveData"))
    shutil.copy(os.path.join(data, "ErrorString.csv"), os.path.join(work, "Data"))
    assert os.path.isdir(os.path.join(data, "design")), "the data set is not built"
    for name in os.listdir(data):
        if name not in ("script", "SaveData", "ErrorString.csv"):
            os.symlink(os.path.join(data, name), os.path.join(work, "Data", name))
    with open(os.path.join(data, "script", "game_conf.lua")) as f:
        conf = f.read()
    conf = re.sub(r'\{ "IOBoardComPort",\s*\d+ \}', '{ "IOBoardComPort", 1 }', conf)
    assert '{ "IOBoardComPort", 1 }' in conf
    with open(os.path.join(work, "Data", "script", "game_conf.lua"), "w") as f:
        f.write(conf)
    return work


def wait_for_picture(game, base, what, test):
    """Saves frames until one passes the test; returns it. Each frame is drawn after its request."""
    seen = {}

    def shown():
        seen["picture"] = e2e.save_frame(game, base)
        return test(seen["picture"])

    try:
        e2e.wait_for(what, shown, 2 * e2e.DEADLINE)
    except AssertionError:
        e2e.keep_picture(base, what)
        raise
    return seen["picture"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--data", required=True)
    args = ap.parse_args()
    game_path, board_path, data = (os.path.abspath(args.game), os.path.abspath(args.ioboard),
                                   os.path.abspath(args.data))
    work = make_work(data)
    save = os.path.join(work, "Data", "SaveData", "save")
    log = os.path.join(work, "game.log")
    frames = os.path.join(work, "frame")
    link = os.path.join(work, "io.tty")
    sim = None
    try:
        sim = e2e.Simulator(board_path, link, os.path.join(work, "sim.log"))
        # A fresh backup stops on "Backup RAM Data Bad." until the key is turned; the console says how.
        game = e2e.start_game(game_path, work, {1: link}, log)
        e2e.wait_for("the first backup", lambda: e2e.state(save)["power_on_times"] == 1)
        assert "turn the reset key" in e2e.game_output(log) and "Home" in e2e.game_output(log), e2e.game_output(log)
        e2e.wait_for("the backup error cleared",
                     lambda: (sim.set_input(RESET_KEY, True), sim.set_input(RESET_KEY, False),
                              e2e.region(save, e2e.COMMON, 0)[29] == 0)[-1])
        e2e.stop_game(game, signal.SIGTERM)

        # The reset key held from power-on: the warning, and only it, until the key is off.
        sim.set_input(RESET_KEY, True, polls=0)
        game = e2e.start_game(game_path, work, {1: link}, log, frames)
        started(save, 2)  # before any signal: the program's handler is in place by then
        warned = wait_for_picture(game, frames, "the reset-key warning",
                                  lambda p: lit_pixels(p, RESET_WARNING) > 200)
        assert warned[:2] == (1280, 1024), warned[:2]
        assert lit_pixels(warned, (160, 420, 1120, 620)) == 0, "no error is shown with the warning"
        sim.set_input(RESET_KEY, False)
        wait_for_picture(game, frames, "the warning gone", lambda p: lit_pixels(p, RESET_WARNING) == 0)
        e2e.stop_game(game, signal.SIGTERM)
        sim.close()
        sim = None

        # No I/O board at all: the console says which port and why, the check list shows the board's line.
        open(log, "w").close()
        game = e2e.start_game(game_path, work, {}, log, frames)
        started(save, 3)
        checking = wait_for_picture(game, frames, "the I/O board line of the start-up check",
                                    lambda p: lit_pixels(p, IO_BOARD_LINE) > 100)
        assert lit_pixels(checking, DOOR_PANEL) == 0, "no door page before any board has reported"
        e2e.stop_game(game, signal.SIGTERM)
        said = e2e.game_output(log)
        assert "COM1 cannot be opened: no device is mapped (MS_COM1 is not set)" in said, said

        # The test-only start: the menus and their header are in the saved frame.
        test_game = start_test(game_path, work, log, frames)
        started(save, 4)
        menu = wait_for_picture(test_game, frames, "the test menu",
                                lambda p: lit_pixels(p, MENU_BODY) > 2000 and lit_pixels(p, MENU_MAIN_ID) > 50)
        for name, box in (("title", MENU_TITLE), ("date and time", MENU_CLOCK), ("MAIN ID", MENU_MAIN_ID)):
            assert lit_pixels(menu, box) > 50, "the header's " + name + " is drawn"
        test_game.send_signal(signal.SIGTERM)
        test_game.wait(e2e.DEADLINE)
    except Exception:
        for name in ("game.log", "sim.log"):
            path = os.path.join(work, name)
            if os.path.exists(path):
                sys.stderr.write("--- %s\n%s\n" % (name, open(path, encoding="latin-1").read()[-4000:]))
        raise
    finally:
        for proc in e2e.STARTED:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        if sim is not None:
            sim.close()
        shutil.rmtree(work, ignore_errors=True)
    print("start-up screens: the reset-key warning, the board's check line without a board, the test menu saved")
    return 0


def started(save, times):
    e2e.wait_for("start %d" % times, lambda: e2e.state(save)["power_on_times"] == times)


def start_test(game, work, log, frames):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", MS_SAVE_FRAME=frames)
    proc = subprocess.Popen([game, "test"], cwd=work, env=env, stdout=open(log, "a"), stderr=subprocess.STDOUT)
    e2e.STARTED.append(proc)
    return proc


if __name__ == "__main__":
    sys.exit(main())
