#!/usr/bin/env python3
"""End to end: the real program, headless, with its I/O board port on the simulated board.

Medals and coins are inserted at the simulator; the program is stopped by a
signal, started again, and the credit and meters are read back from the
backup files "sram_%03d.bin" with struct, independently of the program's code.
In the second run the program's saved frames (MS_SAVE_FRAME, SIGUSR1) are read
with ImageMagick: the bottom frame's count of coins waiting for exchange is on
screen and follows a coin put in.
"""
import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

DEADLINE = 60.0  # seconds for any one awaited condition; a healthy run needs a few

# Backup layout: block i is region 2i (copy 1) and 2i + 1 (copy 2); title t's
# meter block is 5 + 5t.
COMMON, SYSMETER, ZEPHYR_METER, ZEPHYR_SETTING = 0, 2, 5, 7


def region(save, block, copy):
    with open(os.path.join(save, "sram_%03d.bin" % (2 * block + copy)), "rb") as f:
        return f.read()


def state(save):
    common = region(save, COMMON, 0)
    meter = region(save, ZEPHYR_METER, 0)
    sysm = region(save, SYSMETER, 0)
    return {
        "credit": struct.unpack_from("<I", common, 21)[0],
        "exchange_coins": common[70],
        "medal_in": struct.unpack_from("<Q", meter, 32)[0],
        "medal_out": struct.unpack_from("<Q", meter, 40)[0],
        "coin_in": struct.unpack_from("<I", meter, 96)[0],
        "power_on_times": struct.unpack_from("<I", sysm, 0)[0],
    }


def store_payout_choice(save, block, choice):
    """Writes byte 0 (PAYOUT RATIO SETTING) of a title's Setting block in both copies, as a
    service engineer's setting page would have stored it."""
    for copy in (0, 1):
        path = os.path.join(save, "sram_%03d.bin" % (2 * block + copy))
        with open(path, "r+b") as f:
            f.write(bytes([choice]))


def game_output(log):
    with open(log, encoding="latin-1") as f:
        return f.read()


def both_copies_equal(save):
    return all(region(save, b, 0) == region(save, b, 1) for b in (COMMON, SYSMETER, ZEPHYR_METER))


def wait_for(what, test, deadline=DEADLINE):
    end = time.monotonic() + deadline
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
                                     stderr=subprocess.STDOUT, text=True)
        wait_for("the simulator's pty", lambda: os.path.exists(link))

    def output(self):
        with open(self.log.name, encoding="latin-1") as f:  # board texts are Shift-JIS bytes
            return f.read()

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def requests(self):
        """The count of requests the board has answered, from its "show" line."""
        def shown():
            return [l for l in self.output().splitlines() if l.startswith("requests ")]
        before = len(shown())
        self.send("show")
        wait_for("the board's request count", lambda: len(shown()) > before)
        return int(shown()[-1].split()[1])

    def set_input(self, key, on, polls=3):
        """Sets an input and waits until the program has polled the board that many times since."""
        self.send("input %d %d" % (key, 1 if on else 0))
        start = self.requests()
        wait_for("%d polls of the board" % polls, lambda: self.requests() >= start + polls)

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
        self.send("quit")
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        self.log.close()


# The bottom frame's "COIN:%d" line of coins waiting for exchange, and within it the
# place of the units digit (main screen pixels, right and bottom exclusive).
COIN_LINE = (880, 16, 1000, 44)
COIN_DIGIT = (950, 16, 1000, 44)


def read_frame(path):
    """The saved frame as (width, height, RGB bytes), or None while it is missing or partly written."""
    out = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True)
    if out.returncode != 0 or not out.stdout.startswith(b"P6"):
        return None
    fields = out.stdout.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    if len(pixels) != width * height * 3:
        return None
    return width, height, pixels


def save_frame(game, base):
    """Asks the program for its main screen's picture and waits until it is written whole."""
    path = base + "_0.dds"
    if os.path.exists(path):
        os.remove(path)
    game.send_signal(signal.SIGUSR1)
    frame = {}

    def written():
        frame["picture"] = read_frame(path)
        return frame["picture"] is not None

    wait_for("a saved frame", written)
    return frame["picture"]


COUNT_FRAMES = 100  # saved frames allowed for the new count to show; a healthy run needs one or two


def keep_picture(base, why):
    """Keeps the last saved picture beside the system's temporary files and says where, for a failure."""
    kept = os.path.join(tempfile.gettempdir(), "medalslots_e2e_%d.png" % os.getpid())
    subprocess.run(["convert", base + "_0.dds", "-alpha", "off", kept], capture_output=True)
    sys.stderr.write("%s: the last saved picture is %s\n" % (why, kept))


def window_frame(shots, name):
    """The frame the program presents on its main window, saved by the preloaded frame_shot at the blit to
    the window, read as a binary PPM here: (width, height, RGB bytes)."""
    request = os.path.join(shots, "request")
    with open(request, "w") as f:
        f.write(name + "\n")
    wait_for("the window's picture " + name, lambda: not os.path.exists(request))
    saved = sorted(n for n in os.listdir(shots) if n.startswith(name + "-") and n.endswith(".ppm"))
    assert saved, os.listdir(shots)
    with open(os.path.join(shots, saved[0]), "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    assert magic == b"P6" and depth == b"255", data[:20]
    width, height = int(width), int(height)
    assert len(pixels) == width * height * 3
    return width, height, pixels


def crop(picture, box):
    width, _, pixels = picture
    left, top, right, bottom = box
    return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


def lit(region):
    return any(region)


STARTED = []  # every game process this run started, killed at the end if still running


def start_game(game, work, links, log, frame_base=None, window_shot=None):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    if frame_base:
        env["MS_SAVE_FRAME"] = frame_base
    if window_shot:
        env["LD_PRELOAD"] = window_shot
        env["MS_SHOT_DIR"] = os.path.join(work, "shots")
        os.makedirs(env["MS_SHOT_DIR"], exist_ok=True)
    for port, link in links.items():
        env["MS_COM%d" % port] = link
    STARTED.append(subprocess.Popen([game], cwd=work, env=env, stdout=open(log, "a"), stderr=subprocess.STDOUT))
    return STARTED[-1]


def stop_game(proc, sig):
    proc.send_signal(sig)
    code = proc.wait(DEADLINE)
    assert code == 0, "the program ended with %d after signal %d" % (code, sig)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--panelboard", help="also attach the control-panel board simulator (COM2)")
    ap.add_argument("--touchpanel", help="also attach the touch panel simulator (COM3)")
    ap.add_argument("--picture", action="store_true", help="also read the coin count off saved frames")
    ap.add_argument("--window-shot", help="with --picture: the frame_shot library, to read the presented window too")
    args = ap.parse_args()
    # The work folder links the data set in: a relative path would leave every link dangling.
    args.game, args.ioboard, args.data = (os.path.abspath(args.game), os.path.abspath(args.ioboard),
                                          os.path.abspath(args.data))
    if args.window_shot:
        args.window_shot = os.path.abspath(args.window_shot)

    work = tempfile.mkdtemp(prefix="medalslots_e2e_")
    try:
        os.makedirs(os.path.join(work, "Data", "script"))
        os.makedirs(os.path.join(work, "Data", "SaveData"))
        shutil.copy(os.path.join(args.data, "ErrorString.csv"), os.path.join(work, "Data"))
        # The generated data set (pictures, fonts, sounds), so that the screens draw.
        assert os.path.isdir(os.path.join(args.data, "design")), "the data set is not built"
        for name in os.listdir(args.data):
            if name not in ("script", "SaveData", "ErrorString.csv"):
                os.symlink(os.path.join(args.data, name), os.path.join(work, "Data", name))
        with open(os.path.join(args.data, "script", "game_conf.lua")) as f:
            conf = f.read()
        conf = re.sub(r'\{ "IOBoardComPort",\s*\d+ \}', '{ "IOBoardComPort", 1 }', conf)
        assert '{ "IOBoardComPort", 1 }' in conf
        if args.panelboard:
            conf = conf.replace('{ "CPBoardComPort",\t\t0 }', '{ "CPBoardComPort",\t\t2 }')
            assert '"CPBoardComPort",\t\t2' in conf
        if args.touchpanel:
            conf = conf.replace('{ "TouchPanelComPort",\t0 }', '{ "TouchPanelComPort",\t3 }')
            assert '"TouchPanelComPort",\t3' in conf
        with open(os.path.join(work, "Data", "script", "game_conf.lua"), "w") as f:
            f.write(conf)
        save = os.path.join(work, "Data", "SaveData", "save")
        link = os.path.join(work, "io.tty")
        log = os.path.join(work, "game.log")
        sim = Simulator(args.ioboard, link, os.path.join(work, "sim.log"))
        links = {1: link}
        others = []
        if args.panelboard:
            links[2] = os.path.join(work, "cp.tty")
            others.append(("panel", Simulator(os.path.abspath(args.panelboard), links[2], os.path.join(work, "cp.log"))))
            # The belly-box door switch is closed while the door is: the door is shut.
            others[-1][1].send("press 7")
        if args.touchpanel:
            links[3] = os.path.join(work, "touch.tty")
            others.append(("touch", Simulator(os.path.abspath(args.touchpanel), links[3],
                                              os.path.join(work, "touch.log"))))
        try:
            # First run: five medals and two coins, stopped by SIGTERM.
            game = start_game(args.game, work, links, log)
            wait_for("the first backup", lambda: state(save)["power_on_times"] == 1)
            # The fresh backup's "Backup RAM Data Bad." holds the selectors shut until the reset
            # key turns, each turn held and released over polls of the board.
            def turn_reset_key():
                sim.set_input(8, True)
                sim.set_input(8, False)
            sim.put_in("medal", 5, turn_reset_key, 4 * DEADLINE)
            sim.put_in("coin", 2, turn_reset_key, 4 * DEADLINE)
            wait_for("five medals in credit", lambda: state(save)["credit"] == 500 and state(save)["coin_in"] == 2)
            stop_game(game, signal.SIGTERM)
            first = state(save)
            assert first == {"credit": 500, "exchange_coins": 2, "medal_in": 5, "medal_out": 0, "coin_in": 2,
                             "power_on_times": 1}, first
            assert both_copies_equal(save)
            # The selected title (Zephyr) played on its own core, with the stored payout choice.
            played = "medalslots: Zephyr core plays payout choice %d" % region(save, ZEPHYR_SETTING, 0)[0]
            assert played in game_output(log), played

            # Second run: the credit is restored, three more medals, stopped by SIGINT. The
            # operator's payout setting changed while the program was off.
            store_payout_choice(save, ZEPHYR_SETTING, 6)
            open(log, "w").close()
            frames = os.path.join(work, "frame")
            game = start_game(args.game, work, links, log, frames, args.window_shot if args.picture else None)
            wait_for("the second start", lambda: state(save)["power_on_times"] == 2)
            sim.put_in("medal", 3, turn_reset_key, 4 * DEADLINE)  # once the title's opening pages are over
            wait_for("eight medals in credit", lambda: state(save)["credit"] == 800)

            if args.picture:
                # On screen: the reset key clears the first start's "Backup RAM Data Bad.", the
                # title's screen comes up with the two coins of the first run waiting, and one
                # more coin changes the units digit and nothing else of the line.
                shown = {}

                def coin_line_shown():
                    shown["picture"] = save_frame(game, frames)
                    assert shown["picture"][:2] == (1280, 1024), shown["picture"][:2]
                    if lit(crop(shown["picture"], COIN_LINE)):
                        return True
                    # The start-up check takes the key only once its error page is up, so turn
                    # it until the title is there, each turn held and released over polls of the board.
                    sim.set_input(8, True)
                    sim.set_input(8, False)
                    return False

                # The title's warning and logo pages come first: some 700 frames, which take
                # longer on a loaded machine.
                wait_for("the coin line on screen", coin_line_shown, 4 * DEADLINE)
                before = shown["picture"]
                sim.put_in("coin", 1)
                wait_for("a third coin", lambda: state(save)["exchange_coins"] == 3)
                # Each saved picture is a frame drawn after its request, so the wait counts frames
                # the program has shown; wall time is only the backstop. Should an error page have
                # taken the screen meanwhile (a board starved past its reply time on a loaded
                # machine), the reset key clears it as at start-up.
                progress = {"frames": 0}

                def new_count_shown():
                    picture = save_frame(game, frames)
                    progress["frames"] += 1
                    progress["last"] = picture
                    if crop(picture, COIN_DIGIT) != crop(before, COIN_DIGIT):
                        return True
                    if progress["frames"] % 4 == 0:
                        sim.set_input(8, True)
                        sim.set_input(8, False)
                    if progress["frames"] >= COUNT_FRAMES:
                        keep_picture(frames, "the count did not change")
                        raise AssertionError("the count did not change over %d shown frames" % COUNT_FRAMES)
                    return False

                try:
                    wait_for("the new count on screen", new_count_shown, 8 * DEADLINE)
                except AssertionError:
                    if progress["frames"] < COUNT_FRAMES:
                        keep_picture(frames, "%d frames shown" % progress["frames"])
                    raise
                after = save_frame(game, frames)
                assert crop(after, COIN_DIGIT) != crop(before, COIN_DIGIT)
                # The "COIN:" label stays drawn (the screen behind it may move, so it is not compared).
                label = (COIN_LINE[0], COIN_LINE[1], COIN_DIGIT[0], COIN_LINE[3])
                assert lit(crop(after, label)) and lit(crop(before, label)), "the coin label is drawn"
                if args.window_shot:
                    # What the window shows is the finished screen too, not only what the program saves.
                    window = window_frame(os.path.join(work, "shots"), "coin")
                    assert window[:2] == (1280, 1024), window[:2]
                    assert lit(crop(window, label)) and lit(crop(window, COIN_DIGIT)), "the window shows the coin line"
            else:
                sim.put_in("coin", 1)
                wait_for("a third coin", lambda: state(save)["exchange_coins"] == 3)
            stop_game(game, signal.SIGINT)
            second = state(save)
            assert second == {"credit": 800, "exchange_coins": 3, "medal_in": 8, "medal_out": 0,
                              "coin_in": 3, "power_on_times": 2}, second
            assert both_copies_equal(save)
            assert region(save, ZEPHYR_SETTING, 0)[0] == 6
            assert "medalslots: Zephyr core plays payout choice 6" in game_output(log), game_output(log)

            # The control-panel board was polled while the money went in; the
            # touch panel's port stayed attached (the money path does not need it).
            for name, other in others:
                if name == "panel":
                    other.send("show")
                    wait_for("control-panel board requests",
                             lambda: any(l.startswith("requests ") and not l.startswith("requests 0 ")
                                         for l in other.output().splitlines()))
        finally:
            for proc in STARTED:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()
            sim.close()
            for _, other in others:
                other.close()
        print("end to end: credit and meters kept across a restart" + (", the coin count on screen" if args.picture else ""))
        return 0
    except Exception:
        for name in ("game.log", "sim.log", "cp.log", "touch.log"):
            path = os.path.join(work, name)
            if os.path.exists(path):
                sys.stderr.write("--- %s\n%s\n" % (name, open(path, encoding="latin-1").read()[-4000:]))
        raise
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
