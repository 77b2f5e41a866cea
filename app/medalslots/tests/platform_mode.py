#!/usr/bin/env python3
"""Platform mode end to end: the real program with "UsePf" 1 on the simulated platform.

pfplatformd serves the platform services on a port offset it reserves; the
program attaches the simulated drivers over an image folder (MS_PF_SIM) and
keeps its backup in the simulated SRAM. pfprovision writes the factory's
system record first (region and machine serial). The test inserts medals at
the simulated I/O board, stops and restarts the program, and reads the credit
from the SRAM image "sram.bin" with struct and zlib, independently of the
program's code; the card-reader memory "4096" must carry the machine serial.
"""
import argparse
import glob
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

DEADLINE = 60.0

# Block 0's two copies: checksummed records at 0x4000 and 0x4200 of the SRAM,
# CRC-32 of bytes 4..511 first, then the record id, then the block's data.
COPIES = (0x4000, 0x4200)
SLOT, HEADER, CREDIT = 512, 8, 21
# The memory "4096" the game shares with the card-reader service: the serial's first eleven
# characters without hyphens, NUL-ended, at offset 10.
SERIAL = "ASIM-20261217001"
SHM_SERIAL = b"ASIM2026121\0"


def block0(sram_image):
    """The credit of each copy whose checksum holds (None where it does not)."""
    with open(sram_image, "rb") as f:
        image = f.read()
    out = []
    for base in COPIES:
        record = image[base:base + SLOT]
        valid = struct.unpack_from("<I", record, 0)[0] == zlib.crc32(record[4:])
        out.append(struct.unpack_from("<I", record, HEADER + CREDIT)[0] if valid else None)
    return out


def wait_for(what, test):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        try:
            if test():
                return
        except (OSError, struct.error):
            pass
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--platformd", required=True)
    ap.add_argument("--provision", required=True)
    ap.add_argument("--data", required=True)
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="medalslots_pf_")
    space = "mspf%d" % os.getpid()
    procs = []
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
        conf, n = re.subn(r'\{ "UsePf",\s*0 \}', '{ "UsePf", 1 }', conf)
        assert n == 1
        conf, n = re.subn(r'\{ "IOBoardComPort",\s*\d+ \}', '{ "IOBoardComPort", 1 }', conf)
        assert n == 1
        with open(os.path.join(work, "Data", "script", "game_conf.lua"), "w") as f:
            f.write(conf)

        pfd_log = open(os.path.join(work, "pfplatformd.log"), "w+")
        pfd = subprocess.Popen([os.path.abspath(args.platformd), "--free-ports"], stdout=pfd_log,
                               stderr=subprocess.STDOUT)
        procs.append(pfd)
        offset = []

        def served():
            pfd_log.seek(0)
            m = re.search(r"port offset (-?\d+)", pfd_log.read())
            if m:
                offset.append(m.group(1))
            return bool(m)
        wait_for("pfplatformd", served)

        link = os.path.join(work, "io.tty")
        sim_log = open(os.path.join(work, "sim.log"), "w")
        sim = subprocess.Popen([os.path.abspath(args.ioboard), "--link", link], stdin=subprocess.PIPE,
                               stdout=sim_log, stderr=subprocess.STDOUT, text=True)
        procs.append(sim)
        wait_for("the simulator's pty", lambda: os.path.exists(link))

        images = os.path.join(work, "pfsim")
        sram = os.path.join(images, "sram.bin")
        subprocess.run([os.path.abspath(args.provision), images, "0", "0", SERIAL], check=True,
                       stdout=subprocess.DEVNULL)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", MS_COM1=link,
                   MS_PF_SIM=images, MS_PCP_PORT_OFFSET=offset[0], MS_IPC_NAMESPACE=space,
                   MB_IPC_SCOPE=space + "-")
        card_memory = "/dev/shm/%s-4096" % space

        def card_serial():
            with open(card_memory, "rb") as f:
                return f.read(22)[10:22]
        game_log = os.path.join(work, "game.log")

        def put_medals(count):
            """Medals into the board once the game has polled it and opened the medal selector: an
            inhibited selector takes nothing (the board says so), so the put is tried again."""
            def lines(prefix):
                with open(sim_log.name, encoding="latin-1") as f:
                    return [l for l in f.read().splitlines() if l.startswith(prefix)]

            def say(line):
                sim.stdin.write(line + "\n")
                sim.stdin.flush()

            def polls(n):
                shown = len(lines("requests "))
                say("show")
                wait_for("the board's report", lambda: len(lines("requests ")) > shown)
                start = int(lines("requests ")[shown].split()[1])
                while True:
                    shown = len(lines("requests "))
                    say("show")
                    wait_for("the board's report", lambda: len(lines("requests ")) > shown)
                    if int(lines("requests ")[shown].split()[1]) >= start + n:
                        return
            end = time.monotonic() + 4 * DEADLINE
            while time.monotonic() < end:
                shown = len(lines("requests "))
                say("show")
                wait_for("the board's report", lambda: len(lines("requests ")) > shown)
                report = lines("requests ")[shown]
                if int(report.split()[1]) >= 5 and "medal selector open" in report:
                    answered = len(lines("medal "))
                    say("medal %d" % count)
                    wait_for("the board's answer", lambda: len(lines("medal ")) > answered)
                    if lines("medal ")[answered] == "medal %d in" % count:
                        return
                else:
                    # A fresh backup's "Backup RAM Data Bad." holds the selectors shut until the
                    # reset key turns, held and released over polls of the board.
                    say("input 8 1")
                    polls(3)
                    say("input 8 0")
                    polls(3)
                time.sleep(0.1)
            raise AssertionError("the game never opened the medal selector")

        def run(medals, credit):
            game = subprocess.Popen([os.path.abspath(args.game)], cwd=work, env=env, stdout=open(game_log, "a"),
                                    stderr=subprocess.STDOUT)
            try:
                wait_for("the backup in SRAM", lambda: block0(sram)[0] is not None)
                wait_for("the machine serial in \"4096\"", lambda: card_serial() == SHM_SERIAL)
                put_medals(medals)
                wait_for("%d hundredths in credit" % credit, lambda: block0(sram) == [credit, credit])
                game.send_signal(signal.SIGTERM)
                assert game.wait(DEADLINE) == 0, "the program did not end cleanly"
            finally:
                if game.poll() is None:
                    game.kill()
                    game.wait()

        run(5, 500)
        run(3, 800)  # the credit came back from the SRAM, three more medals on top
        assert block0(sram) == [800, 800]
        assert os.listdir(os.path.join(work, "Data", "SaveData")) == [], "platform mode wrote backup files"
        print("platform mode: credit kept in the simulated SRAM across a restart")
        return 0
    except Exception:
        for name in ("game.log", "sim.log", "pfplatformd.log"):
            path = os.path.join(work, name)
            if os.path.exists(path):
                sys.stderr.write("--- %s\n%s\n" % (name, open(path, encoding="latin-1").read()[-4000:]))
        raise
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                if p.stdin:
                    try:
                        p.stdin.write("quit\n")
                        p.stdin.flush()
                    except OSError:
                        pass
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        for name in glob.glob("/dev/shm/%s-*" % space):
            os.remove(name)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
