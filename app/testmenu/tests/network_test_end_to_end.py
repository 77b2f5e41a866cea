#!/usr/bin/env python3
"""End to end: NETWORK TEST in PC mode against the simulated medal-bank server.

The server (`mbserver_sim`) listens on 127.0.0.2:7000, the address the configuration script's
"PcMedalBankServer" gives; the relay `vaultlink` carries the game's link to it. The real program is
started with "test" and the medal bank switched on, the operator goes to TEST > NETWORK TEST on the
simulated control panel and runs TEST2: DNS, CONNECTION and COMMUNICATION must each come to GOOD (read
off the saved frames with tesseract). With the server then stopped, TEST2 again must show COMMUNICATION
BAD: the row asks the server, it does not repeat the last periodic check. The run needs a network namespace of its own (unshare): its
loopback answers the connection check's ICMP probes, which need raw sockets, and port 7000 is its alone.
Without one it is skipped (exit 77).
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL5, START, backup, wait_for  # noqa: E402
from e2e.frames import save_frame  # noqa: E402

import menu_text  # noqa: E402

SERVER = "127.0.0.2"
BACKUP_ERROR = 29         # block 0: the start-up's backup error until the key clears it
SKIPPED = 77
# TEST2's three rows take at most 300 frames each, 30 s at the game's rate; a loaded machine runs slower.
CHECKS = 240.0


def statuses(game, base, keep):
    """The medal-bank rows' status words as the page shows them now."""
    save_frame(game, base)
    png = base + ".png"
    subprocess.run(["convert", base + "_0.dds", "-alpha", "off", png], check=True)
    if keep:
        shutil.copy(png, os.path.join(keep, "network_test.png"))
    rows = menu_text.tesseract_rows(png, 0, 1280)
    found = {}
    for row in rows:
        words = row.split()
        if len(words) >= 2 and words[0] in ("DNS", "CONNECTION", "COMMUNICATION"):
            found[words[0]] = words[-1]
    return found


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "relay", "server", "ioboard", "panelboard", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--keep")
    args = ap.parse_args()
    code = e2e.in_own_network([os.path.abspath(__file__)] + sys.argv[1:])
    if code is not None:
        return code
    if os.environ.get("E2E_OWN_NETWORK") != "1":
        print("network test end to end: skipped, no network namespace can be made here")
        return SKIPPED
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    scope = "nete2e%d-" % os.getpid()
    boards = {"io": args.ioboard, "cp": args.panelboard}
    with e2e.Cabinet(args.game, args.data, "network_e2e_", boards, backend="gl",
                     env={"MB_IPC_SCOPE": scope}) as cab:
        conf = os.path.join(cab.work, "Data", "script", "game_conf.lua")
        with open(conf) as f:
            text = f.read()
        assert text.count('"127.0.0.1"') == 1, "the configuration script names the server's address once"
        with open(conf, "w") as f:
            f.write(text.replace('"127.0.0.1"', '"%s"' % SERVER))
        server = cab.add_process("server", [os.path.abspath(args.server), "--address", SERVER])
        wait_for("the server's start", lambda: "server on" in server.output())
        cab.add_process("relay", [os.path.abspath(args.relay)], env=cab.env)

        cab.start()
        cab.wait("the first backup", lambda: backup.exists(cab.save))
        cab.turn_key_until(lambda: backup.region(cab.save, backup.COMMON)[BACKUP_ERROR] == 0, "the backup error cleared")
        cab.stop()
        cab.set_setting(backup.MEDAL_BANK, 1)
        base = os.path.join(cab.work, "frame")
        game = cab.start({"MS_SAVE_FRAME": base}, args=["test"])
        cab.wait_test_menu()
        for button, times in ((SEL5, 5), (START, 1), (SEL5, 7), (START, 1), (SEL5, 2), (START, 1)):
            for _ in range(times):
                cab.press(button, 6)   # TEST, NETWORK TEST, then TEST2 started
        seen = {}
        rows = ("DNS", "CONNECTION", "COMMUNICATION")
        reruns = []

        def all_good():
            seen.update(statuses(game, base, args.keep))
            if all(seen.get(row) == "GOOD" for row in rows):
                return True
            # A check whose answer a heavily loaded machine kept past its time-out stays BAD: TEST2
            # is run again, as an operator would, a few times at most.
            if all(seen.get(row) in ("GOOD", "BAD") for row in rows) and len(reruns) < 3:
                reruns.append(dict(seen))
                print("network test end to end: TEST2 again after %r" % seen, flush=True)
                seen.clear()
                cab.press(START, 6)
            return False
        if not e2e.poll(all_good, CHECKS):
            raise AssertionError("DNS, CONNECTION and COMMUNICATION never all GOOD: last read %r" % seen)

        # The server goes away; the address still answers. COMMUNICATION asks the server itself
        # and fails at once, not after the manager's next periodic check minutes later.
        cab.drop_process(server)
        cab.press(START, 6)  # TEST2 again
        seen.clear()

        def communication_bad():
            seen.update(statuses(game, base, None))
            return seen.get("COMMUNICATION") == "BAD"
        if not e2e.poll(communication_bad, CHECKS):
            raise AssertionError("COMMUNICATION never BAD without the server: last read %r" % seen)
        if seen.get("DNS") != "GOOD":
            raise AssertionError("DNS should still pass without the server: last read %r" % seen)
    print("network test end to end: TEST2 passes against the server at the configured address "
          "and fails its COMMUNICATION row once the server is gone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
