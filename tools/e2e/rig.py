"""The process rig: the real program, headless, on a temporary Data folder, with the simulated boards.

Every wait ends on a condition the program shows (a backup field, a board's request count, a log
line); the deadlines only bound a fault, so a slow or loaded machine costs time and never a
result. Input is held over counted board polls, because the program sees an input only when it
polls, and a loaded machine can leave any wall-clock interval between two polls.
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from . import backup
from .touch import TouchMap

# What one awaited condition may take on a heavily loaded machine (a few frames a second).
DEADLINE = 240.0

# The program's frames run this many times faster than the "Fps" period (MS_TEST_FRAME_SPEED):
# every frame still runs and every frame count holds, only the wall time between frames shrinks.
# Every wait here ends on a condition or counts board polls, never wall time, so the speed changes
# how long a run takes and nothing it checks. 1: the cabinet's own pace (E2E_FRAME_SPEED=1 runs
# every test so, to compare or to watch).
FRAME_SPEED = int(os.environ.get("E2E_FRAME_SPEED", "4"))

# The tests read only the pictures they save: by default the graphics device leaves out the draws
# of every other frame (MS_D3D9_SKIP_UNSEEN), which are most of a run's CPU on a software
# rasteriser. Watching a run or timing frames wants every frame: E2E_SKIP_UNSEEN=0, or a
# Cabinet made with skip_unseen=False.
def skip_unseen_default():
    return os.environ.get("E2E_SKIP_UNSEEN", "1") == "1"

# Control-panel buttons: PAYOUT, SELECT 1..5, START; button 7 is the belly box door switch.
PAYOUT, SEL1, SEL2, SEL3, SEL4, SEL5, START = range(7)
BELLY_DOOR = 7
# The test menu's guide lamps as the board shows them (PAYOUT, SELECT 1..5, START).
MENU_LAMPS = ["0", "0", "0", "0", "1", "1", "1"]
# I/O board inputs: the selector panel and the main door read closed when high; 8 is the reset key.
SELECTOR_PANEL, RESET_KEY, MAIN_DOOR = 3, 8, 10

# The simulated devices by name: the program's serial port and its key in the configuration script.
PORTS = {"io": (1, "IOBoardComPort"), "cp": (2, "CPBoardComPort"), "tp": (3, "TouchPanelComPort")}

# The simulated devices and the program run this much ahead of the test driver and everything
# else on the machine, where the user may raise a priority (root, or CAP_SYS_NICE): a real board
# answers at its own pace whatever the cabinet's PC does, and a board simulator starved by a busy
# machine past the program's reply time-out would make the program rightly raise a communication
# error that the test did not ask for. Elsewhere everything runs at the caller's priority.
PRIORITY_LEAD = 5


def lead_priority():
    """Run in a started process before it execs: the simulators' and the program's priority."""
    try:
        os.setpriority(os.PRIO_PROCESS, 0, os.getpriority(os.PRIO_PROCESS, 0) - PRIORITY_LEAD)
    except OSError:
        pass


# Errors a condition may meet while the program rewrites what it reads.
TRANSIENT = (OSError, struct.error, IndexError, ValueError, KeyError)


# A condition is looked at again after a pause that starts short and doubles up to the longest: most
# waits (a board's answer, a few polls) end within milliseconds, and a long one still costs a look
# every 50 ms at most.
FIRST_PAUSE, LONGEST_PAUSE = 0.002, 0.05


def poll(test, seconds):
    """True once test() holds, False when `seconds` pass first."""
    end = time.monotonic() + seconds
    pause = FIRST_PAUSE
    while True:
        try:
            if test():
                return True
        except TRANSIENT:
            pass
        if time.monotonic() >= end:
            return False
        time.sleep(pause)
        pause = min(2 * pause, LONGEST_PAUSE)


# The cabinets open in this process: a wait that runs out says what each of them shows.
_OPEN_CABINETS = []


def why_waited():
    """What the open cabinets show, for the message of a wait that ran out: the errors the game
    raised, whether it still runs, its last console lines and the boards' own counters."""
    notes = []
    for cab in _OPEN_CABINETS:
        try:
            notes.append(cab.diagnosis())
        except Exception as e:  # a diagnosis must never hide the failure it explains
            notes.append("(no diagnosis: %r)" % e)
    return "".join("\n" + n for n in notes if n)


def wait_for(what, test, deadline=DEADLINE):
    if not poll(test, deadline):
        raise AssertionError("timed out waiting for %s after %.0f s%s" % (what, deadline, why_waited()))


def in_own_network(argv, flag="E2E_OWN_NETWORK"):
    """Runs this script again in a network namespace of its own, where a fixed loopback port (a
    server the program reaches at a built-in address) is this run's alone, and returns its exit
    code; None where the namespace cannot be made (the caller then shares the machine's ports)
    or when already inside one."""
    if os.environ.get(flag) == "1" or shutil.which("unshare") is None or shutil.which("ip") is None:
        return None
    probe = subprocess.run(["unshare", "-rn", "ip", "link", "set", "lo", "up"], capture_output=True)
    if probe.returncode != 0:
        return None
    env = dict(os.environ, **{flag: "1"})
    # Inside the namespace's own user namespace no priority can be raised: the whole run (this
    # driver with it) takes the lead here, before it goes in.
    return subprocess.call(["unshare", "-rn", "sh", "-c", 'ip link set lo up && exec "$0" "$@"',
                            sys.executable] + argv, env=env, preexec_fn=lead_priority)


def default_ipc_scope(save_folder):
    """The scope the programs put in front of their shared memories' names when MB_IPC_SCOPE is
    not set: the user and a hash (FNV-1a, 64 bits) of the save folder's full path."""
    h = 0xcbf29ce484222325
    for c in os.path.realpath(save_folder).encode():
        h = ((h ^ c) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "u%d-%016x-" % (os.geteuid(), h)


def own_ipc_scope(part):
    """A run's own scope beneath the one its caller gives (MB_IPC_SCOPE), if any: runs started
    under one given scope never meet each other's shared memories."""
    return os.environ.get("MB_IPC_SCOPE", "") + part


def remove_shared_memory(scope):
    """Removes the shared memories left under a run's own scope. A program that ends cleanly
    removes its own when it holds them last; one that was killed (a power cut) cannot."""
    folder = "/dev/shm"
    if not scope or not os.path.isdir(folder):
        return
    for name in os.listdir(folder):
        if name.startswith(scope):
            try:
                os.remove(os.path.join(folder, name))
            except OSError:
                pass


def set_conf(conf, key, value):
    """One setting of the configuration script, which must be there once."""
    conf, n = re.subn(r'\{ "%s",\s*-?\d+ \}' % key, '{ "%s", %d }' % (key, value), conf)
    assert n == 1, "the configuration script has no single %s" % key
    return conf


def prepare(work, data, conf_settings, link_data=True):
    """Work/Data: the error texts, the configuration script with the settings given, and the
    generated data set linked in (the screens' objects load from it before the modes run)."""
    os.makedirs(os.path.join(work, "Data", "script"))
    os.makedirs(os.path.join(work, "Data", "SaveData"))
    shutil.copy(os.path.join(data, "ErrorString.csv"), os.path.join(work, "Data"))
    if link_data:
        assert os.path.isdir(os.path.join(data, "design")), "the data set is not built"
        for name in os.listdir(data):
            if name not in ("script", "SaveData", "ErrorString.csv"):
                os.symlink(os.path.join(data, name), os.path.join(work, "Data", name))
    with open(os.path.join(data, "script", "game_conf.lua")) as f:
        conf = f.read()
    for key, value in conf_settings.items():
        conf = set_conf(conf, key, value)
    with open(os.path.join(work, "Data", "script", "game_conf.lua"), "w") as f:
        f.write(conf)


class Board:
    """A simulated device or server run as a process with a console on stdin and its output in a log.
    quit: the console command that ends it; None for a process without a console (a relay), which
    is ended by SIGTERM rather than left to ignore a command."""

    def __init__(self, argv, log, link=None, env=None, deadline=DEADLINE, quit="quit"):
        self.deadline, self.quit = deadline, quit
        self.log = open(log, "w+")
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=self.log, stderr=subprocess.STDOUT,
                                     text=True, env=env, preexec_fn=lead_priority)
        self._read = 0
        self._lines = []
        if link:
            wait_for("the pty " + link, lambda: os.path.exists(link), deadline)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def output(self):
        with open(self.log.name, encoding="latin-1") as f:  # board texts are Shift-JIS bytes
            return f.read()

    def lines(self):
        """Every whole line printed so far, read on from where the last call stopped."""
        with open(self.log.name, "rb") as f:
            f.seek(self._read)
            chunk = f.read()
        end = chunk.rfind(b"\n") + 1
        self._read += end
        self._lines.extend(chunk[:end].decode("latin-1").splitlines())
        return self._lines

    def show(self, prefix="requests ", command="show"):
        """The board's state line, asked for afresh."""
        return self.ask(command, prefix, lambda what, test: wait_for(what, test, self.deadline))

    def ask(self, command, prefix, wait):
        """The first line starting with prefix that the board prints after the command, awaited with
        wait(what, test). Only the lines printed since are looked at: a long run's log holds
        thousands of earlier answers."""
        since = len(self.lines())
        self.send(command)
        found = []

        def answered():
            lines = self.lines()
            found[:] = [l for l in lines[since:] if l.startswith(prefix)]
            return bool(found)
        wait("the board's state", answered)
        return found[-1]

    def requests(self):
        """The count of requests the board has answered: the program's polls."""
        return int(self.show().split()[1])

    def polls(self, n):
        """Returns once the program has polled the board n more times."""
        start = self.requests()
        wait_for("%d polls of the board" % n, lambda: self.requests() >= start + n, self.deadline)

    def set_input(self, key, on, polls=3):
        """Sets an I/O board input and waits until the program has polled the board that many times since."""
        self.send("input %d %d" % (key, 1 if on else 0))
        self.polls(polls)

    def put_in(self, what, count, unblock=None, deadline=None):
        """Medals or coins ("medal", "coin") into the I/O board once the program has polled it and
        opened that selector: a shut selector takes nothing (the board answers "refused"), so the
        put is tried again, after unblock() (what the program waits for before it opens the
        selector, a turn of the reset key say) when one is given."""
        end = time.monotonic() + (self.deadline if deadline is None else deadline)
        while time.monotonic() < end:
            report = self.show()
            # Past the connection's four requests the program has read the counters and set the outputs.
            if int(report.split()[1]) >= 5 and ("%s selector open" % what) in report:
                if self.show(what + " ", "%s %d" % (what, count)) == "%s %d in" % (what, count):
                    return
            elif unblock:
                unblock()
            time.sleep(0.1)
        raise AssertionError("the program never opened the %s selector%s" % (what, why_waited()))

    def close(self):
        try:
            if self.quit is None:
                self.proc.terminate()
            else:
                self.send(self.quit)
            self.proc.wait(10)
        except (subprocess.TimeoutExpired, OSError, ValueError):
            self.proc.kill()
            self.proc.wait()
        self.log.close()


class Cabinet:
    """The program and its boards in a temporary folder, closed (and the folder removed) on leaving.

    boards: the simulators to attach, by name (io, cp, tp) and binary. profile: the title played,
    whose backup the state is read from, or None. forced: the title's forced outcomes are on
    ("DebugForcedOutcome" 1) and written to a folder the program is pointed at. backend: the
    graphics device, "null" where no picture is looked at. frame_speed: see FRAME_SPEED. skip_unseen:
    the device leaves out the pictures of frames that are not saved (see skip_unseen_default)."""

    def __init__(self, game, data, prefix, boards, profile=None, forced=False, conf=None, env=None,
                 backend="null", deadline=DEADLINE, keep=False, link_data=True, frame_speed=FRAME_SPEED,
                 skip_unseen=None):
        self.game_binary = os.path.abspath(game)
        self.profile, self.deadline, self.keep = profile, deadline, keep
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.save = os.path.join(self.work, "Data", "SaveData", "save")
        self.log = os.path.join(self.work, "game.log")
        self.game = None
        self.started = []
        self.boards = {}
        self.extra = []  # further processes (servers, relays) closed with the boards
        self.process_envs = []  # the environments they were given
        self.logs = ["game.log"]
        settings = dict(conf or {})
        for name in boards:
            settings[PORTS[name][1]] = PORTS[name][0]
        if forced:
            settings["DebugForcedOutcome"] = 1
        self.env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", MS_D3D9_BACKEND=backend,
                        MS_TEST_FRAME_SPEED=str(frame_speed),
                        MS_D3D9_SKIP_UNSEEN="1" if (skip_unseen_default() if skip_unseen is None else skip_unseen) else "0")
        self.env.update(env or {})
        if os.environ.get("MB_IPC_SCOPE") and not (env or {}).get("MB_IPC_SCOPE"):
            # Under a scope the caller gives, the programs would otherwise all share that one.
            self.env["MB_IPC_SCOPE"] = own_ipc_scope(os.path.basename(self.work) + "-")
        self.force_folder = None
        self.touch_map = TouchMap()
        if forced:
            # The shared seam reads MS_FORCE_OUTCOME; older builds read Zephyr's MS_ZPR_FORCE.
            self.force_folder = os.path.join(self.work, "force")
            os.makedirs(self.force_folder)
            self.env["MS_FORCE_OUTCOME"] = self.env["MS_ZPR_FORCE"] = self.force_folder
        try:
            prepare(self.work, os.path.abspath(data), settings, link_data)
            for name, binary in boards.items():
                link = os.path.join(self.work, name + ".tty")
                self.env["MS_COM%d" % PORTS[name][0]] = link
                self.boards[name] = Board([os.path.abspath(binary), "--link", link],
                                          os.path.join(self.work, name + ".log"), link, deadline=deadline)
                self.logs.append(name + ".log")
            if "io" in self.boards:
                self.io.send("input %d 1" % MAIN_DOOR)
                self.io.send("input %d 1" % SELECTOR_PANEL)
            if "cp" in self.boards:
                self.cp.send("press %d" % BELLY_DOOR)  # held while the door is closed
        except BaseException:
            self.close()
            raise
        self.began = time.monotonic()
        _OPEN_CABINETS.append(self)

    @property
    def io(self):
        return self.boards["io"]

    @property
    def cp(self):
        return self.boards["cp"]

    @property
    def tp(self):
        return self.boards["tp"]

    def __enter__(self):
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None:
            self.dump_logs()
        self.close()
        return False

    def add_process(self, name, argv, link=None, env=None, quit="quit"):
        """Another process for the run (a server, a relay), closed with the boards; quit as for Board."""
        board = Board(argv, os.path.join(self.work, name + ".log"), link, env, self.deadline, quit)
        self.process_envs.append(env)
        self.extra.append(board)
        self.logs.append(name + ".log")
        return board

    def drop_process(self, board):
        board.close()
        self.extra.remove(board)
        self.logs.remove(os.path.basename(board.log.name))

    def ipc_scopes(self):
        """The scopes of this run's shared memories: the one the environment gives, else the
        save folder's default (the game's "SaveFilePath", "./Data/SaveData/", in its folder)."""
        given = {e.get("MB_IPC_SCOPE") for e in [self.env] + self.process_envs if e and e.get("MB_IPC_SCOPE")}
        return given | {default_ipc_scope(os.path.join(self.work, "Data", "SaveData"))}

    def diagnosis(self):
        """The cabinet's state in a few lines (see why_waited())."""
        lines = ["game: %s, %.1f s after the cabinet was set up" % (self.alive(), time.monotonic() - self.began)]
        if backup.exists(self.save):
            raised = backup.raised_errors(self.save)
            lines.append("errors the game raised: " + ("; ".join(raised) if raised else "none"))
        console = [l for l in self.output().splitlines() if l.strip()][-6:] if os.path.exists(self.log) else []
        if console:
            lines.append("game console, last lines: " + " | ".join(console))
        for name, board in self.boards.items():
            state = [l for l in board.lines() if l.startswith("requests ")]
            lines.append("board %s: %s" % (name, state[-1] if state else "no state line printed yet"))
        return "\n".join("  " + l for l in lines)

    def dump_logs(self, tail=4000):
        for name in self.logs:
            path = os.path.join(self.work, name)
            if os.path.exists(path):
                with open(path, encoding="latin-1") as f:
                    sys.stderr.write("--- %s\n%s\n" % (name, f.read()[-tail:]))

    def close(self):
        if self in _OPEN_CABINETS:
            _OPEN_CABINETS.remove(self)
        for proc in self.started:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        self.game = None
        for board in list(self.boards.values()) + self.extra:
            board.close()
        self.boards, self.extra = {}, []
        for scope in self.ipc_scopes():
            remove_shared_memory(scope)
        if not self.keep:
            shutil.rmtree(self.work, ignore_errors=True)
        else:
            print("kept " + self.work, flush=True)

    # ---- the program ----
    def start(self, env=None, args=(), preexec=lead_priority):
        """Starts the program; env adds to (or overrides) the cabinet's environment for this run.
        preexec: run in the program's process before it execs (by default it is given the lead)."""
        run_env = dict(self.env, **(env or {}))
        self.process_envs.append(env)
        with open(self.log, "a") as out:
            self.game = subprocess.Popen([self.game_binary] + list(args), cwd=self.work, env=run_env, stdout=out,
                                         stderr=subprocess.STDOUT, preexec_fn=preexec)
        self.started.append(self.game)
        if "cp" in self.boards:
            self._panel_from = len(self.cp.lines())
            self._panel_dark = self._panel_lit = False
        return self.game

    def kill(self):
        """A power cut."""
        self.game.send_signal(signal.SIGKILL)
        self.game.wait(self.deadline)
        self.game = None

    def stop(self, sig=signal.SIGTERM):
        """A clean stop: the program writes its backup and ends with 0."""
        self.game.send_signal(sig)
        code = self.game.wait(self.deadline)
        assert code == 0, "the program ended with %d after signal %d" % (code, sig)
        self.game = None

    def alive(self):
        if self.game is None:
            return "not running"
        code = self.game.poll()
        return "running" if code is None else "ended with %d" % code

    def output(self):
        with open(self.log, encoding="latin-1") as f:
            return f.read()

    def mark(self):
        return len(self.output())

    def wait(self, what, test, deadline=None):
        wait_for(what, test, self.deadline if deadline is None else deadline)

    # ---- the backup ----
    def s(self):
        return self.profile.state(self.save)

    def mode(self):
        return backup.u32(backup.region(self.save, backup.COMMON), backup.MODE)

    def wait_mode(self, modes, what):
        modes = modes if isinstance(modes, tuple) else (modes,)
        try:
            self.wait(what, lambda: self.mode() in modes)
        except AssertionError:
            raise AssertionError("%s: still in mode row %s (game %s)" % (what, self._mode_or_none(), self.alive()))

    def _mode_or_none(self):
        try:
            return self.mode()
        except TRANSIENT:
            return None

    def stored_now(self, what="the stored set"):
        """Waits until the block files hold a set the program handed its writer after this call.

        The program stores its backup on a writer thread: what the files show may lag the game
        by a store (a sync that a busy disk keeps for seconds) while the game plays on, and a
        set handed while one is stored replaces the waiting one, so a short-lived state may
        never reach the files. Of the sets committed after the call the first may have been
        handed before it, the second was handed after it, and the block files hold that one
        once a third is committed. The title's seconds meters change the set every second, so
        a running title commits at that pace at least. Without a commit file (the stores are
        made in the frame) there is nothing to wait for."""
        self.wait(what, self.stored_since(backup.journal_sequence(self.save)))

    def stored_since(self, first):
        """The test that the block files hold a set handed after the commit file showed `first`
        (see stored_now); always true without a commit file."""
        return lambda: first is None or (backup.journal_sequence(self.save) or 0) >= first + 3

    def set_setting(self, offset, value):
        """A byte of block 1, while the program is off."""
        backup.patch(self.save, backup.SETTING, offset, bytes([value]))

    def panel_up(self):
        """Whether the control panel has gone dark since the program started (the warning and logo
        pages turn every lamp off) and lit again: the title takes input. Every state line the
        board printed since the start counts, so asked every few frames the dark pages (some 400
        frames) cannot pass unseen."""
        self.cp.show()
        for line in self.cp.lines()[self._panel_from:]:
            m = re.search(r"lamps((?: [01])+)", line)
            if m:
                lit = "1" in m.group(1)
                self._panel_dark = self._panel_dark or not lit
                self._panel_lit = self._panel_dark and lit
        self._panel_from = len(self.cp.lines())
        return self._panel_lit

    def wait_test_menu(self):
        """Waits until the test menu reads the panel. Its BACK and NEXT texts go up when it starts
        to load, its guide lamps (SELECT 4, SELECT 5, START) on its first tick; a press before that
        tick is never read. The lamps count only once this program has polled the board past its
        start-up requests and first texts (some ten), never as an earlier run left them."""
        start = self.cp.requests()

        def up():
            line = self.cp.show()
            m = re.search(r"requests (\d+).*lamps((?: [01])+)", line)
            return (m is not None and int(m.group(1)) >= start + 16 and m.group(2).split() == MENU_LAMPS
                    and "[BACK    ]" in line)
        self.wait("the test menu", up)

    # ---- inputs ----
    def turn_key(self, polls=3):
        """A turn of the reset key: on, then off (it counts as it returns), each held over board polls."""
        self.io.set_input(RESET_KEY, True, polls)
        self.io.set_input(RESET_KEY, False, polls)

    def turn_key_until(self, done, what):
        """Turns the key until done(): a page takes the key only once it is up."""
        self.wait(what, lambda: self.turn_key() or done())

    def press(self, button, polls=3):
        """A press and release, each held over polls of the control-panel board."""
        self.cp.send("press %d" % button)
        self.cp.polls(polls)
        self.cp.send("release %d" % button)
        self.cp.polls(polls)

    def hold(self, button, taken, what, polls=60):
        """Presses a button until the game has taken it, holding each press over board polls.

        The game sees a press when it polls the board; a mode that reads a key only after its
        opening steps never sees a press made before them, so a press not taken within the polls
        is let go and made again, once the backup is known to show the frames after it was let
        go: the backup lags the game (see stored_now), and a press the game took but the files do
        not show yet, made again, reaches whatever the game went on to."""
        def done():
            try:
                return taken()
            except TRANSIENT:
                return False

        end = time.monotonic() + self.deadline
        # What the game shows already taken is not pressed for (a bet already at the level asked
        # for would be raised past it).
        if done():
            return
        while time.monotonic() < end:
            self.cp.send("press %d" % button)
            start = self.cp.requests()
            while not done() and self.cp.requests() < start + polls:
                time.sleep(0.05)
            self.cp.send("release %d" % button)
            self.cp.polls(3)
            if done():
                return
            stored = self.stored_since(backup.journal_sequence(self.save))
            poll(lambda: done() or stored(), max(0.0, end - time.monotonic()))
            if done():
                return
        raise AssertionError("timed out waiting for %s (%s)%s" % (what, self._state_line(), why_waited()))

    def _state_line(self):
        """The stored mode, credit and bet, for a report of what the game went on to."""
        try:
            c = backup.region(self.save, backup.COMMON)
            return "stored mode %d, credit %d, bet %d" % (backup.u32(c, backup.MODE), backup.u32(c, backup.CREDIT),
                                                          backup.u32(c, backup.BET))
        except Exception as e:  # a report only: whatever the files hold
            return "no stored state: %s" % e

    def tap(self, x, y, polls=2):
        """A touch at a screen point and its release, each held over polls of the control-panel board
        (the program takes a touch on the frame that sees it start)."""
        rx, ry = self.touch_map.raw(x, y)
        self.tp.send("touch %d %d" % (rx, ry))
        self.cp.polls(polls)
        self.tp.send("release %d %d" % (rx, ry))
        self.cp.polls(polls)

    def insert(self, medals):
        before = self.credit()
        self.io.put_in("medal", medals)
        self.wait("%d medals in" % medals, lambda: self.credit() == before + 100 * medals)

    def credit(self):
        return backup.u32(backup.region(self.save, backup.COMMON), backup.CREDIT)

    # ---- forced outcomes ----
    def force(self, seam, kind):
        self.profile.write_forced(self.force_folder, seam, kind)

    def forced_pending(self, seam):
        return os.path.exists(os.path.join(self.force_folder, self.profile.forced_files[seam]))

    def drop_forced(self, seam):
        path = os.path.join(self.force_folder, self.profile.forced_files[seam])
        if os.path.exists(path):
            os.remove(path)

    # ---- the first start ----
    def first_start(self, resting):
        """A fresh backup stops at "Backup RAM Data Bad." until the reset key turns; the key counts
        only once the start-up check shows its page, so it is turned until the title rests."""
        self.start()
        self.wait("the first backup", lambda: backup.exists(self.save))
        self.turn_key_until(lambda: self.mode() == resting, "the title's attract wait")
