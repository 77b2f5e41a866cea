#!/usr/bin/env python3
"""End to end: the real program keeps sounding however many cues it has played.

A screen's sound player has 64 channels, and a cue holds its channel until the frame loop hands
ended cues' channels back. Medals go in one at a time at the simulated I/O board; each one the
program books plays the "COININ" cue. The program's sound goes to SDL's disk audio driver, whose
file is read back here: after 200 medals, once the output has gone quiet, one more medal still
sounds.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402

DEADLINE = 240.0  # bounds a fault only: on a heavily loaded machine one step takes a minute or more
MEDALS = 200
# Quiet: this many bytes (a quarter of a second of 48 kHz 16-bit stereo) at the end of the file
# hold only zero samples.
QUIET_BYTES = 48000
CHUNK = 1 << 16


def wait_for(what, test, deadline=DEADLINE):
    e2e.wait_for(what, test, deadline)


def size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def sounds_after(path, start):
    """Whether any sample written past byte `start` is not silent."""
    with open(path, "rb") as f:
        f.seek(start)
        while True:
            chunk = f.read(CHUNK)
            if not chunk:
                return False
            if chunk.count(0) != len(chunk):
                return True


def quiet(path):
    end = size(path)
    if end < QUIET_BYTES:
        return False
    return not sounds_after(path, end - QUIET_BYTES)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--data", required=True)
    args = ap.parse_args()

    with e2e.Cabinet(args.game, args.data, "medalslots_sound_", {"io": args.ioboard}, profile=e2e.ZEPHYR,
                     deadline=DEADLINE) as cab:
        audio = os.path.join(cab.work, "audio.raw")
        cab.start({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio})
        wait_for("the first backup", lambda: e2e.backup.exists(cab.save))
        # The fresh backup holds the selectors shut until the reset key turns.
        cab.io.put_in("medal", 1, cab.turn_key, 4 * DEADLINE)
        wait_for("the first medal in credit", lambda: cab.credit() == 100)
        wait_for("the first medal's sound", lambda: sounds_after(audio, 0))
        for n in range(2, MEDALS + 1):
            cab.insert(1)
        wait_for("the output going quiet", lambda: quiet(audio))
        start = size(audio)
        cab.insert(1)
        wait_for("medal %d's sound" % (MEDALS + 1), lambda: sounds_after(audio, start))
        cab.stop()
    print("sound channels: medal %d still sounds" % (MEDALS + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
