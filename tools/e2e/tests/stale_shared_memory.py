#!/usr/bin/env python3
"""Shared memory a killed last holder left: the game and the medal-bank relay (vaultlink), each
started alone, killed (SIGKILL: nothing of it runs) with a mark written into its blocks, and started
again. The blocks' names outlive the kill with the mark in them; the next start, holding them alone,
must begin from zeroed blocks, so that nothing of the dead run (a medal-bank request, say) is read
as live.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import e2e  # noqa: E402

SHM = "/dev/shm"
DEADLINE = 240.0  # bounds a fault only: on a heavily loaded machine one step takes a minute or more


def blocks(scope):
    return sorted(os.path.join(SHM, n) for n in os.listdir(SHM) if n.startswith(scope))


def last_byte(path):
    with open(path, "rb") as f:
        f.seek(-1, os.SEEK_END)
        return f.read(1)[0]


def mark(path):
    with open(path, "r+b") as f:
        f.seek(-1, os.SEEK_END)
        f.write(b"\xa5")


def check_restart(what, scope, start, kill, process):
    """start() runs the program alone under scope; kill() cuts it; process() is the one running.

    The program is stopped (SIGSTOP) before the mark goes in, so nothing of it runs between the
    mark and the cut: a running program writes its blocks and could write over the mark."""
    start()
    e2e.wait_for(what + "'s shared memory", lambda: blocks(scope) and all(os.path.getsize(b) > 0 for b in blocks(scope)),
                 DEADLINE)
    names = blocks(scope)
    process().send_signal(signal.SIGSTOP)
    for b in names:
        mark(b)
    kill()
    assert blocks(scope) == names, (what, names, blocks(scope))
    assert all(last_byte(b) == 0xA5 for b in names), what + ": the dead run's mark is in its blocks"
    start()
    e2e.wait_for(what + " started again from zeroed blocks",
                 lambda: all(os.path.exists(b) and os.path.getsize(b) > 0 and last_byte(b) == 0 for b in names),
                 DEADLINE)
    print("stale shared memory: %s started again from zeroed blocks (%s)" % (what, ", ".join(names)), flush=True)


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "relay", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    base = e2e.own_ipc_scope("e2e-stale-%d-" % os.getpid())
    try:
        scope = base + "relay-"
        env = dict(os.environ, MB_IPC_SCOPE=scope)
        relay = []

        def start_relay():
            relay.append(subprocess.Popen([os.path.abspath(args.relay)], env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.STDOUT))

        def kill_relay():
            relay[-1].send_signal(signal.SIGKILL)
            relay[-1].wait(DEADLINE)

        check_restart("the relay", scope, start_relay, kill_relay, lambda: relay[-1])
        kill_relay()

        scope = base + "game-"
        with e2e.Cabinet(args.game, args.data, "stale_shm_", {"io": args.ioboard}, env={"MB_IPC_SCOPE": scope}) as cab:
            check_restart("the game", scope, cab.start, cab.kill, lambda: cab.game)
            cab.kill()
    finally:
        for b in blocks(base):
            os.remove(b)
    print("stale shared memory: every restart began from zeroed blocks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
