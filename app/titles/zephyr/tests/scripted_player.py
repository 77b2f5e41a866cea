#!/usr/bin/env python3
"""A scripted player: the real program, headless, played through the simulated boards.

The control-panel board's buttons bet, start and choose, the I/O board takes medals and pays
them out, the touch panel is attached; the next game's kind is forced through the folder named
by MS_ZPR_FORCE. After every step the credit, the meters, the last-game record and both backup
copies are read back with struct, independently of the program's code. Power cuts (SIGKILL) at
random moments of games, from a logged seed, must conserve the money:
credit + paid + hand pay = medals in - bets + wins.
"""
import argparse
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

# What a wait may take. On a loaded machine the game runs its frame-counted presentations at a
# fraction of 30 frames a second; a wait that is met returns at once, so only a fault costs it.
DEADLINE = 480.0
# A spin that has not ended after this long is in the big-win show, which waits for START (reels,
# count-up and cues take a few seconds even on a loaded machine).
BIG_WIN_AFTER = 30.0

COMMON, SETTING, SYSMETER = 0, 1, 2
ZPR_COMMON, ZPR_METER, ZPR_LASTGAME, ZPR_SETTING = 4, 5, 6, 7
ENTRY = 278  # one Zephyr last-game entry

# Mode path rows (block 0's resume id) of Zephyr's in-play modes.
ATTENDANT, ADVERTISE, BET, SPIN, RESULT, BONUS, DUP_SELECT, DUP_PICK, DUP_REVEAL = 10, 11, 13, 14, 15, 16, 17, 18, 19
RESTING = (ADVERTISE, BET)

# Hundredths of a medal per credit by rate index.
RATES = (2, 4, 5, 10, 20, 25, 50, 100)

# Control-panel buttons: PAYOUT, SELECT 1..5, START.
PAYOUT, SEL1, SEL2, SEL3, SEL4, SEL5, START = range(7)


def region(save, block, copy=0):
    with open(os.path.join(save, "sram_%03d.bin" % (2 * block + copy)), "rb") as f:
        return f.read()


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def u64(b, o):
    return struct.unpack_from("<Q", b, o)[0]


def state(save):
    c = region(save, COMMON)
    m = region(save, ZPR_METER)
    z = region(save, ZPR_COMMON)
    lg = region(save, ZPR_LASTGAME)
    return {
        "mode": u32(c, 1), "lines": u32(c, 5), "bet": u32(c, 9), "win": u32(c, 13), "last_win": u32(c, 17),
        "credit": u32(c, 21), "rate": RATES[u32(c, 25)] if u32(c, 25) < 8 else 0, "hand_cause": c[61], "hand_amount": u32(c, 62),
        "total_bet": u64(m, 16), "total_win": u64(m, 24), "medal_in": u64(m, 32), "medal_out": u64(m, 40),
        "attendant_medals": u64(m, 48), "attendant_times": u64(m, 56), "played": u64(m, 64),
        "won": u64(m, 72), "main_played": u64(m, 852), "feature_times": u64(m, 860),
        "bonus_times": [u64(m, 868 + 8 * r) for r in range(5)], "bonus_win": [u64(m, 908 + 8 * r) for r in range(5)],
        "dup_played": u64(m, 1020), "dup_tries": u64(m, 1028), "dup_wins": u64(m, 1036), "dup_loses": u64(m, 1044),
        "dup_stake": u32(z, 201), "dup_tries_common": u32(z, 206), "dup_banked": u32(z, 214),
        "awards": [u32(z, 160 + 4 * r) for r in range(5)],
        "last_game": lg[ENTRY:2 * ENTRY], "hand_list": lg[11 * ENTRY:11 * ENTRY + 13],
    }


def conserved(s):
    """Everything in hundredths of a medal (the meters' h fields and the credit)."""
    left = s["credit"] + 100 * (s["medal_out"] + s["attendant_medals"])
    right = 100 * s["medal_in"] - s["total_bet"] + s["total_win"]
    return left == right, left, right


def copies_equal(save):
    return all(region(save, b, 0) == region(save, b, 1) for b in (COMMON, ZPR_COMMON, ZPR_METER, ZPR_LASTGAME))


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


class Sim:
    def __init__(self, binary, link, log):
        self.log = open(log, "w")
        self.proc = subprocess.Popen([binary, "--link", link], stdin=subprocess.PIPE, stdout=self.log,
                                     stderr=subprocess.STDOUT, text=True)
        wait_for("pty " + link, lambda: os.path.exists(link))

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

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
        try:
            self.send("quit")
            self.proc.wait(10)
        except (subprocess.TimeoutExpired, BrokenPipeError):
            self.proc.kill()
        self.log.close()


class Player:
    def __init__(self, args, work):
        self.args, self.work = args, work
        self.save = os.path.join(work, "Data", "SaveData", "save")
        self.force = os.path.join(work, "force")
        os.makedirs(self.force)
        self.links = {1: os.path.join(work, "io.tty"), 2: os.path.join(work, "cp.tty"), 3: os.path.join(work, "tp.tty")}
        self.io = Sim(args.ioboard, self.links[1], os.path.join(work, "io.log"))
        # The main door (input 10) and the selector panel (input 3) read closed when high.
        self.io.send("input 10 1")
        self.io.send("input 3 1")
        self.cp = Sim(args.panelboard, self.links[2], os.path.join(work, "cp.log"))
        self.cp.send("press 7")  # the belly box door switch: held while closed
        self.tp = Sim(args.touchpanel, self.links[3], os.path.join(work, "tp.log"))
        self.game = None
        self.starts = 0
        self.began = time.monotonic()

    # ---- program ----
    def start(self):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", MS_ZPR_FORCE=self.force)
        for port, link in self.links.items():
            env["MS_COM%d" % port] = link
        self.game = subprocess.Popen([self.args.game], cwd=self.work, env=env,
                                     stdout=open(os.path.join(self.work, "game.log"), "a"), stderr=subprocess.STDOUT)
        self.starts += 1

    def kill(self):
        self.game.send_signal(signal.SIGKILL)
        self.game.wait(DEADLINE)
        self.game = None

    def stop(self):
        self.game.send_signal(signal.SIGTERM)
        assert self.game.wait(DEADLINE) == 0
        self.game = None

    # ---- inputs ----
    def press(self, button):
        self.cp.send("press %d" % button)
        time.sleep(0.2)
        self.cp.send("release %d" % button)
        time.sleep(0.2)

    def hold(self, button, taken, what, period=2.0):
        """Presses a button until the game has taken it, holding each press for a while.

        The game sees a press when it polls the board, and it does not poll while the board takes
        new button texts; a short press can fall between two polls on a loaded machine. A mode
        that reads a key only after its opening steps never sees a press made before them, so a
        press not taken within the period is let go and made again."""
        def done():
            try:
                return taken()
            except (OSError, struct.error, IndexError):
                return False

        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            self.cp.send("press %d" % button)
            until = time.monotonic() + period
            while time.monotonic() < until and not done():
                time.sleep(0.05)
            self.cp.send("release %d" % button)
            time.sleep(0.3)
            if done():
                return
        raise AssertionError("timed out waiting for " + what)

    def reset_key(self):
        """A turn of the key: board input 8 on, then off (the key counts as it returns)."""
        self.io.send("input 8 1")
        time.sleep(0.5)
        self.io.send("input 8 0")
        time.sleep(0.5)

    def s(self):
        return state(self.save)

    def wait_mode(self, modes, what):
        modes = modes if isinstance(modes, tuple) else (modes,)
        try:
            wait_for(what, lambda: self.s()["mode"] in modes)
        except AssertionError:
            s = self.s()
            raise AssertionError("%s: still in mode row %d (stake %d, tries %d, game %s)" %
                                 (what, s["mode"], s["dup_stake"], s["dup_tries_common"], self.alive()))

    def alive(self):
        code = self.game.poll() if self.game else None
        return "running" if code is None else "ended with %d" % code

    def force_main(self, kind):
        with open(os.path.join(self.force, "main"), "w") as f:
            f.write(kind + "\n")

    def force_dup(self, kind):
        with open(os.path.join(self.force, "dup"), "w") as f:
            f.write(kind + "\n")

    # ---- play ----
    def insert(self, medals):
        before = self.s()["credit"]
        self.io.put_in("medal", medals)
        wait_for("%d medals in" % medals, lambda: self.s()["credit"] == before + 100 * medals)

    def max_bet(self):
        self.wait_mode(BET, "bet reception")
        self.hold(SEL5, lambda: self.s()["bet"] == 5, "MAX BET taken")

    def spin(self, kind):
        """One game of the kind forced; returns (before, after) states once it is booked."""
        self.force_main(kind)
        before = self.s()
        self.wait_mode(BET, "bet reception")
        bet = before["rate"] * 20 * before["bet"]
        self.hold(START, lambda: self.s()["credit"] == before["credit"] - bet, "the game's start")
        return before

    def settle(self, after_cut=False):
        """Plays whatever is pending (collect, LEFT, attendant) until the cabinet rests again.

        After a power cut a forced outcome still waiting is stale once the cabinet rests: the cut
        came before the game started, and nothing presses START again."""
        end = time.monotonic() + DEADLINE
        forced = os.path.join(self.force, "main")
        spin_since = None
        while time.monotonic() < end:
            s = self.s()
            spin_since = (spin_since or time.monotonic()) if s["mode"] == SPIN else None
            if s["mode"] in RESTING and (after_cut or not os.path.exists(forced)):
                time.sleep(0.5)
                if self.s()["mode"] in RESTING:
                    if after_cut and os.path.exists(forced):
                        os.remove(forced)
                    return self.s()
            if s["mode"] == DUP_SELECT:
                self.hold(SEL5, lambda: self.s()["mode"] != DUP_SELECT, "COLLECT taken")
            elif s["mode"] == DUP_PICK:
                self.hold(SEL2, lambda: self.s()["mode"] != DUP_PICK, "LEFT taken")
            elif s["mode"] == ATTENDANT:
                self.reset_key()
            elif spin_since is not None and time.monotonic() - spin_since > BIG_WIN_AFTER:
                # A win above DOUBLE UP TRY LIMIT: the big-win show plays until START asks it to end.
                self.hold(START, lambda: self.s()["mode"] != SPIN, "the big-win show's end")
            time.sleep(0.2)
        raise AssertionError("the game did not come to rest: %r (game %s)" % (self.s()["mode"], self.alive()))

    def check(self, what):
        print("scripted player: %s (%.1f s)" % (what, time.monotonic() - self.began), flush=True)
        s = self.s()
        ok, left, right = conserved(s)
        assert ok, "%s: money not conserved: credit+paid+hand pay %d != in-bets+wins %d (%r)" % (what, left, right, s)
        # The seconds meters change every second; between two write-backs both copies agree.
        wait_for(what + ": both backup copies alike", lambda: copies_equal(self.save), 10.0)
        return s


def write_setting(save, block, offset, value):
    for copy in (0, 1):
        with open(os.path.join(save, "sram_%03d.bin" % (2 * block + copy)), "r+b") as f:
            f.seek(offset)
            f.write(bytes([value]))


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()
    for name in ("game", "ioboard", "panelboard", "touchpanel"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 30)
    print("scripted player: power-cut seed %d (rerun with --seed %d)" % (seed, seed), flush=True)
    rng = random.Random(seed)

    work = tempfile.mkdtemp(prefix="zephyr_player_")
    player = None
    try:
        os.makedirs(os.path.join(work, "Data", "script"))
        os.makedirs(os.path.join(work, "Data", "SaveData"))
        shutil.copy(os.path.join(args.data, "ErrorString.csv"), os.path.join(work, "Data"))
        # The generated data set: the screens' objects load from it before the modes run.
        for name in os.listdir(args.data):
            if name not in ("script", "SaveData", "ErrorString.csv"):
                os.symlink(os.path.join(args.data, name), os.path.join(work, "Data", name))
        with open(os.path.join(args.data, "script", "game_conf.lua")) as f:
            conf = f.read()
        conf = re.sub(r'\{ "IOBoardComPort",\s*\d+ \}', '{ "IOBoardComPort", 1 }', conf)
        conf = conf.replace('{ "CPBoardComPort",\t\t0 }', '{ "CPBoardComPort",\t\t2 }')
        conf = conf.replace('{ "TouchPanelComPort",\t0 }', '{ "TouchPanelComPort",\t3 }')
        conf, forcing = re.subn(r'\{ "DebugForcedOutcome",\s*0 \}', '{ "DebugForcedOutcome",\t1 }', conf)
        assert forcing == 1
        assert '"IOBoardComPort", 1' in conf and '"CPBoardComPort",\t\t2' in conf and '"TouchPanelComPort",\t3' in conf
        with open(os.path.join(work, "Data", "script", "game_conf.lua"), "w") as f:
            f.write(conf)
        p = player = Player(args, work)

        # A fresh backup stops at "Backup RAM Data Bad." until the reset key turns.
        p.start()
        wait_for("the first backup", lambda: os.path.exists(os.path.join(p.save, "sram_000.bin")))
        # The key counts only once the start-up check shows its page: turn it until it took.
        wait_for("Zephyr's attract wait", lambda: p.reset_key() or p.s()["mode"] == ADVERTISE)
        # The operator's hopper: 100 medals a size, no limit per run, PAYOUT INTERRUPT 0
        # (block 1 bytes 101, 103, 104).
        p.stop()
        write_setting(p.save, SETTING, 101, 0)
        write_setting(p.save, SETTING, 103, 2)
        write_setting(p.save, SETTING, 104, 0)
        p.start()
        p.wait_mode(ADVERTISE, "the attract wait after the restart")
        p.check("start")

        # Insert medals, bet, spin, lose.
        p.insert(300)
        p.max_bet()
        before = p.spin("lose")
        s = p.settle()
        bet = s["rate"] * 100  # 20 lines at 5 credits, in h
        assert s["played"] == before["played"] + 1 and s["total_bet"] == before["total_bet"] + bet, s
        assert s["win"] == 0 and s["credit"] == before["credit"] - bet, s
        assert u64(s["last_game"], 0) == s["played"], "last-game number"
        assert s["last_game"][16] == 20 and s["last_game"][17] == 5, "last-game lines and bet"
        assert u32(s["last_game"], 262) == s["credit"], "last-game credit after"
        p.check("a lost game")

        # Win a line: collected at once from the double-up choice.
        before = p.spin("win 1 20")
        s = p.settle()
        win = s["total_win"] - before["total_win"]
        assert win > 0 and s["credit"] == before["credit"] - s["rate"] * 100 + win, (win, s)
        assert u32(s["last_game"], 250) * s["rate"] == win and s["won"] == before["won"] + 1
        assert s["dup_played"] == before["dup_played"], "collected without a try"
        p.check("a won line")

        # The bonus feature, played through: every reel with its bonus symbol pays its mini-slot.
        before = p.spin("bonus")
        wait_for("the bonus feature", lambda: p.s()["mode"] in (BONUS, DUP_SELECT, RESULT) + RESTING)
        s = p.settle()
        assert s["feature_times"] == before["feature_times"] + 1, s
        played_reels = [r for r in range(5) if s["bonus_times"][r] > before["bonus_times"][r]]
        assert len(played_reels) >= 1
        assert sum(s["bonus_win"]) - sum(before["bonus_win"]) == sum(s["awards"][r] for r in played_reels)
        p.check("the bonus feature")

        # Double up: win, push, lose (LEFT picked each time), then a collect of what remains.
        for kind in ("win", "push", "lose"):
            p.force_main("win 1 20")
            before = p.s()
            p.wait_mode(BET, "bet reception")
            bet = before["rate"] * 20 * before["bet"]
            p.hold(START, lambda: p.s()["credit"] == before["credit"] - bet, "the game's start")
            p.wait_mode(DUP_SELECT, "the double-up choice")
            stake = p.s()["dup_stake"]
            p.force_dup(kind)
            p.hold(SEL1, lambda: p.s()["mode"] == DUP_PICK, "DOUBLE UP taken")
            p.hold(SEL2, lambda: p.s()["mode"] != DUP_PICK, "LEFT taken")
            if kind == "lose":
                s = p.settle()
                assert s["total_win"] == before["total_win"], "a lost try wins nothing"
                assert s["dup_loses"] == before["dup_loses"] + 1
            else:
                p.wait_mode(DUP_SELECT, "the next choice")
                wait_for("the settled try", lambda: p.s()["dup_tries"] == before["dup_tries"] + 1)
                after_try = p.s()
                expected = stake if kind == "push" else None
                if expected is not None:
                    assert after_try["dup_stake"] == stake, "a push keeps the stake"
                else:
                    assert after_try["dup_stake"] > stake, "a won try raises the stake"
                s = p.settle()
                assert s["total_win"] - before["total_win"] == s["rate"] * after_try["dup_stake"], s
            assert s["dup_played"] == before["dup_played"] + 1
            p.check("double up " + kind)

        # A credit above the hopper size: the hopper pays 100, the rest goes to a hand pay.
        p.insert(200)
        before = p.s()
        assert before["credit"] > 100 * 100
        p.wait_mode(BET, "bet reception")
        p.hold(PAYOUT, lambda: p.s()["medal_out"] > before["medal_out"] or p.s()["mode"] == ATTENDANT,
               "the pay-out's start")
        wait_for("the hand pay of the rest", lambda: p.s()["mode"] == ATTENDANT)
        s = p.s()
        assert s["medal_out"] - before["medal_out"] == 100 and s["hand_cause"] == 3, s
        assert s["attendant_medals"] - before["attendant_medals"] == before["credit"] // 100 - 100
        assert s["credit"] == 0 and s["hand_list"][12] == 3 and s["hand_amount"] == before["credit"] - 10000
        wait_for("the attendant's key", lambda: p.reset_key() or p.s()["mode"] != ATTENDANT)
        p.wait_mode(ADVERTISE, "the attract wait after the hand pay")
        assert p.s()["hand_cause"] == 0
        p.check("pay-out and hand pay")

        # A hopper that runs empty while medals remain: its error page, once reset, ends the
        # pay-out with the unpaid medals still in the credit (PAYOUT INTERRUPT is 0).
        p.insert(60)
        p.io.send("stock 20")
        before = p.s()
        p.wait_mode(BET, "bet reception")
        p.hold(PAYOUT, lambda: p.s()["medal_out"] > before["medal_out"], "the pay-out's start")
        wait_for("twenty medals paid", lambda: p.s()["medal_out"] == before["medal_out"] + 20)
        time.sleep(2.0)
        p.io.send("stock -1")
        p.io.send("clear")
        # The error page closes on a turn of the key; turned twice, a turn the game polled past
        # does not leave it open (a turn on the bet reception does nothing).
        p.reset_key()
        p.reset_key()
        time.sleep(3.0)
        s = p.s()
        assert s["medal_out"] == before["medal_out"] + 20 and s["credit"] == before["credit"] - 2000, s
        # The pay-out mode has ended: bet reception takes PAYOUT again and pays the rest.
        wait_for("the rest paid", lambda: p.press(PAYOUT) or p.s()["medal_out"] == before["medal_out"] + 60)
        # A pay-out already stores the attract wait as its resume point: give its last frames
        # (the hopper's stop reported, then the request) time to pass before medals go in.
        time.sleep(1.0)
        p.wait_mode(ADVERTISE, "the attract wait after the rest")
        p.check("an empty hopper")

        # Power cuts at random moments of games; each game is completed after the restart.
        p.insert(400)
        for kind in ("lose", "win 1 20", "bonus", "win 1 20"):
            p.wait_mode(BET, "bet reception")
            before = p.check("before a power cut")
            p.force_main(kind)
            p.press(START)
            delay = rng.uniform(0.0, 8.0)
            time.sleep(delay)
            p.kill()
            print("scripted player: power cut %.2f s into a %s game" % (delay, kind), flush=True)
            p.start()
            wait_for("the resumed title", lambda: p.s()["mode"] != 0)
            time.sleep(15.0)  # warning page (300 frames) and maker logo (130)
            s = p.settle(after_cut=True)
            assert s["played"] - before["played"] in (0, 1), "a game is booked at most once"
            p.check("after a power cut in a %s game" % kind)
        p.stop()
        print("scripted player: every step conserved the money")
        return 0
    except Exception:
        for name in ("game.log", "io.log", "cp.log", "tp.log"):
            path = os.path.join(work, name)
            if os.path.exists(path):
                sys.stderr.write("--- %s\n%s\n" % (name, open(path, encoding="latin-1").read()[-3000:]))
        raise
    finally:
        if player:
            if player.game:
                player.game.kill()
            for sim in (player.io, player.cp, player.tp):
                sim.close()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
