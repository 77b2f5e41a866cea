#!/usr/bin/env python3
"""The I/O board's console ends the game started beside it (beside_game.sh, the start path of scripts/run).

1. The real game, headless on a temporary Data folder: once it runs, the console is closed (Ctrl-D);
   the game and the board are gone and the start path returns.
2. A game that ignores SIGTERM (one stuck on its way out): the console's end still ends it, killed after
   the stop grace.
3. The game ends first (its window closed): the board is stopped and the start path returns.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from e2e.rig import prepare, wait_for  # noqa: E402

DEADLINE = 240.0  # bounds a fault only: on a heavily loaded machine one step takes a minute or more
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "beside_game.sh")


def running(path, cwd):
    """Processes of the program at path whose working directory is cwd."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            if os.path.realpath(os.readlink("/proc/%s/exe" % pid)) != os.path.realpath(path):
                continue
            if os.path.realpath(os.readlink("/proc/%s/cwd" % pid)) != os.path.realpath(cwd):
                continue
        except OSError:
            continue
        found.append(int(pid))
    return found


def scripts_of(path):
    """Processes running the script at path (a stand-in game started by this test)."""
    found = []
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    argv = f.read().split(b"\0")
            except OSError:
                continue
            if path.encode() in argv[:2]:
                found.append(int(pid))
    return found


def start(game, board, work, env):
    log = open(os.path.join(work, "console.log"), "w+")
    proc = subprocess.Popen([SCRIPT, game, board], cwd=work, stdin=subprocess.PIPE, stdout=log,
                            stderr=subprocess.STDOUT, env=env)
    return proc, log.name


def ended(proc):
    wait_for("the start path to return", lambda: proc.poll() is not None, DEADLINE)


def real_game(game, board, data):
    with tempfile.TemporaryDirectory(prefix="console_end_") as work:
        prepare(work, data, {})
        env = dict(os.environ, MS_D3D9_BACKEND="null", SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        proc, log = start(game, board, work, env)
        try:
            # The game is up once it has written its first backup.
            save = os.path.join(work, "Data", "SaveData")
            wait_for("the game running", lambda: running(game, work) and os.listdir(save), DEADLINE)
            proc.stdin.close()  # Ctrl-D at the console
            ended(proc)
            assert not running(game, work), "the game is gone with the board's console"
            assert not running(board, work), "the board is gone"
        finally:
            if proc.poll() is None:
                proc.kill()
            for pid in running(game, work) + running(board, work):
                os.kill(pid, 9)


STUCK = """#!/usr/bin/env bash
trap '' TERM
echo "stuck game up on $MS_COM1"
while :; do sleep 0.05; done
"""

QUICK = """#!/usr/bin/env bash
echo "quick game up on $MS_COM1"
sleep 0.5
"""


def stand_in(work, text):
    path = os.path.join(work, "game")
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)
    return path


def stuck_game(board):
    with tempfile.TemporaryDirectory(prefix="console_end_") as work:
        game = stand_in(work, STUCK)
        proc, log = start(game, board, work, dict(os.environ, MS_GAME_STOP_SECONDS="1"))
        try:
            wait_for("the stand-in running", lambda: "stuck game up" in open(log).read(), DEADLINE)
            proc.stdin.write(b"quit\n")
            proc.stdin.close()
            ended(proc)
            assert "did not stop within 1 s" in open(log).read(), open(log).read()
            assert not scripts_of(game), "the stuck game is gone"
            assert not running(board, work), "the board is gone"
        finally:
            if proc.poll() is None:
                proc.kill()
            for pid in scripts_of(game):
                os.kill(pid, 9)


def game_first(board):
    with tempfile.TemporaryDirectory(prefix="console_end_") as work:
        game = stand_in(work, QUICK)
        proc, log = start(game, board, work, dict(os.environ))
        try:
            ended(proc)  # the console stays open: only the game's end can end the run
            assert "quick game up" in open(log).read(), open(log).read()
            assert not running(board, work), "the board is stopped with the game"
        finally:
            if proc.poll() is None:
                proc.kill()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--data", required=True)
    args = ap.parse_args()
    game, board, data = (os.path.abspath(p) for p in (args.game, args.ioboard, args.data))
    begin = time.monotonic()
    real_game(game, board, data)
    stuck_game(board)
    game_first(board)
    print("console end: the game ends with the board's console, a stuck one killed, the board with the game "
          "(%.1f s)" % (time.monotonic() - begin))
    return 0


if __name__ == "__main__":
    sys.exit(main())
