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
import signal
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e.frames import save_frame  # noqa: E402

DEADLINE = 240.0  # bounds a fault only: on a heavily loaded machine one step takes a minute or more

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
    e2e.wait_for(what, test, DEADLINE)


def dip_switch_3_turns_the_serial_devices_off(cab, started):
    """With "DebugDipsw3Enable" and DIP switch 3 on (MS_PF_SIM_DIPSW: the switches the simulated expander
    reads as closed) the program starts its serial devices without ports: it runs its frame
    loop, and the I/O board gets no request from it."""
    conf_path = os.path.join(cab.work, "Data", "script", "game_conf.lua")
    with open(conf_path) as f:
        conf = f.read()
    with open(conf_path, "w") as f:
        f.write(e2e.set_conf(conf, "DebugDipsw3Enable", 1))
    base = os.path.join(cab.work, "frame")
    game = cab.start({"MS_PF_SIM_DIPSW": "4", "MS_SAVE_FRAME": base, "MS_D3D9_BACKEND": "gl"})
    wait_for("the program's start", started)  # its frame-save signal is in place from here
    # Saved pictures mark frames run: a board in use is polled every frame in between.
    save_frame(game, base)
    polls = cab.io.requests()
    for _ in range(3):
        save_frame(game, base)
    assert cab.io.requests() == polls, "the I/O board was polled with DIP switch 3 on"
    cab.stop(signal.SIGTERM)
    with open(conf_path, "w") as f:
        f.write(conf)


def reports_reach_the_event_log(cab, capture):
    """Without its sound folder the title's sound banks cannot be read: the engine reports each as the title
    starts, after the program's start-up, and the report reaches the cabinet's event log (syslog, here
    written to a file by the preloaded capture) as well as the console."""
    sound = os.path.join(cab.work, "Data", "sound")
    os.remove(sound)  # the data set's link
    os.mkdir(sound)
    events = os.path.join(cab.work, "events.log")
    report = re.compile(r'sound : the (sound|wave) bank "[^"]*" cannot be read')
    logged = lambda: os.path.exists(events) and report.search(open(events, encoding="latin-1").read())
    cab.start({"LD_PRELOAD": capture, "MS_SYSLOG_FILE": events})
    wait_for("a sound bank's report in the event log", logged)
    cab.stop(signal.SIGTERM)
    assert report.search(cab.output()), "the report left the console"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--platformd", required=True)
    ap.add_argument("--provision", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--syslog-capture", help="syslog_capture.so: the event log's lines into a file")
    args = ap.parse_args()

    space = "mspf%d" % os.getpid()
    env = {"MS_IPC_NAMESPACE": space, "MB_IPC_SCOPE": e2e.own_ipc_scope(space + "-")}
    # No picture is looked at: the null graphics device. The data set is linked all the same: the
    # title opens the medal selector only once its screens have loaded.
    with e2e.Cabinet(args.game, args.data, "medalslots_pf_", {"io": args.ioboard}, conf={"UsePf": 1}, env=env,
                     deadline=DEADLINE) as cab:
        try:
            # The platform's services, on a port offset pfplatformd reserves.
            pfd = cab.add_process("pfplatformd", [os.path.abspath(args.platformd), "--free-ports"],
                                  quit=None)  # ended by SIGTERM: it reads no console
            offset = []

            def served():
                m = re.search(r"port offset (-?\d+)", pfd.output())
                if m:
                    offset.append(m.group(1))
                return bool(m)
            wait_for("pfplatformd", served)

            images = os.path.join(cab.work, "pfsim")
            sram = os.path.join(images, "sram.bin")
            subprocess.run([os.path.abspath(args.provision), images, "0", "0", SERIAL], check=True,
                           stdout=subprocess.DEVNULL)
            cab.env.update(MS_PF_SIM=images, MS_PCP_PORT_OFFSET=offset[0])
            card_memory = "/dev/shm/%s-4096" % space

            def card_serial():
                with open(card_memory, "rb") as f:
                    return f.read(22)[10:22]

            def run(medals, credit):
                cab.start()
                wait_for("the backup in SRAM", lambda: block0(sram)[0] is not None)
                wait_for("the machine serial in \"4096\"", lambda: card_serial() == SHM_SERIAL)
                # A fresh backup's "Backup RAM Data Bad." holds the selectors shut until the
                # reset key turns.
                cab.io.put_in("medal", medals, cab.turn_key, 4 * DEADLINE)
                wait_for("%d hundredths in credit" % credit, lambda: block0(sram) == [credit, credit])
                cab.stop(signal.SIGTERM)

            run(5, 500)
            run(3, 800)  # the credit came back from the SRAM, three more medals on top
            assert block0(sram) == [800, 800]
            assert os.listdir(os.path.join(cab.work, "Data", "SaveData")) == [], "platform mode wrote backup files"
            # The memory "4096" goes with the program that held it: the next start writes the serial anew.
            dip_switch_3_turns_the_serial_devices_off(
                cab, lambda: os.path.exists(card_memory) and card_serial() == SHM_SERIAL)
            if args.syslog_capture:
                reports_reach_the_event_log(cab, os.path.abspath(args.syslog_capture))
        finally:
            for proc in cab.extra:
                # pfplatformd ends on SIGTERM and takes no console.
                if proc.proc.poll() is None:
                    proc.proc.send_signal(signal.SIGTERM)
                    proc.proc.wait(10)
            for name in glob.glob("/dev/shm/%s-*" % space):
                os.remove(name)
    print("platform mode: credit kept in the simulated SRAM across a restart")
    print("platform mode: DIP switch 3 with \"DebugDipsw3Enable\" starts the serial devices without ports")
    if args.syslog_capture:
        print("platform mode: the engine's reports after start-up reach the event log")
    return 0


if __name__ == "__main__":
    sys.exit(main())
