#!/usr/bin/env python3
"""The medal bank end to end inside the real program, headless.

The program runs on the simulated I/O board, control-panel board and touch panel; the real relay
`vaultlink` carries its requests over shared memory to the simulated medal-bank server
(`mbserver_sim`) on loopback TCP. A scripted card-reader service answers every card read through the
memory "4096". The player touches the window's buttons on the simulated touch panel, press and release
at once; the program's log says which of the window's screens is up ("medalbank: window mode M screen S
step T") and what an entry screen holds ("medalbank: pin digits N", "medalbank: amount N"), and each touch
waits for its effect there.

Checked with struct on the backup files, independently of the program's code, and against the server's
account: a deposit and a pay move the credit and the bank total exactly once, also with the server's
answer lost; a power cut (SIGKILL) between the request and its answer, for a deposit and for a pay, then
a restart, counts nothing twice and loses nothing (the transfer the server applied is reported once as
MEDAL BANK DEPOSIT ERROR. or MEDAL BANK PAYOUT ERROR. with its record in the trouble history). The test
menu, opened from the reset key's service menu over a session, cancels the card read at once as the error
screen does. The day's medal-bank text log holds a line for every transfer and card read, the card's
access code masked.

The server listens on 127.0.0.1:7000, where the program sends a cabinet's requests when no server name is
resolved (PC mode). Where a network namespace can be made (unshare), the run has a loopback of its own and
the port is its alone; elsewhere the port is held by the server for the whole run, and a second run waits.
"""
import argparse
import fcntl
import mmap
import os
import re
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import backup, poll, wait_for  # noqa: E402
from e2e.touch import TouchMap  # noqa: E402

DEADLINE = 240.0  # one step on a heavily loaded machine (a few frames a second)
PORT_WAIT = 600.0  # another run holding 127.0.0.1:7000 ends within its own time limit

ADVERTISE = e2e.ZEPHYR.row("advertise")  # block 0's resume id once Zephyr waits in attract
USER, PIN, BANK = 5001, "1234", 500
ACCESS_CODE = bytes(range(0xA0, 0xB0))

# The window's buttons as the touch table places them on the 1280 x 1024 screen (left, top, right, bottom).
BUTTONS = {
    "bank": (1126, 0, 1226, 64), "back": (583, 817, 699, 865), "ok": (741, 817, 857, 865),
    "deposit": (412, 560, 548, 696), "pay": (736, 560, 872, 696),
    "menu2": (568, 524, 712, 644),
    "test mode": (0, 100, 200, 150),  # the service menu's TEST MODE while the reset key is held
}
for _d in range(1, 10):
    _l, _t = 714 + 62 * ((_d - 1) % 3), 533 + 62 * ((_d - 1) // 3)
    BUTTONS[str(_d)] = (_l, _t, _l + 52, _t + 52)
BUTTONS["0"] = (776, 719, 828, 771)


def state(save):
    """Credit and mode, the title's MEDAL BANK IN / OUT meters and their times, and block 2's pending
    transfer record with its history."""
    s = e2e.ZEPHYR.state(save)
    sysm = backup.region(save, backup.SYSMETER)
    size = backup.TRANSFER_RECORD
    return {
        "mode": s["mode"], "credit": s["credit"], "in": s["mb_in"], "out": s["mb_out"],
        "in_times": s["mb_in_times"], "out_times": s["mb_out_times"],
        "pending": backup.transfer_record(sysm[backup.PENDING:backup.PENDING + size]),
        "history": [backup.transfer_record(sysm[backup.HISTORY + size * i:backup.HISTORY + size * (i + 1)])
                    for i in range(backup.HISTORY_ENTRIES)],
    }


class CardService(threading.Thread):
    """The card-reader service's side of "4096": reader ready, and every read request answered with the
    player's card (a sector card of account USER)."""

    SIZE, READER = 472, 40
    CANCEL = 4  # the reader block's cancel word, which the game sets

    def __init__(self, path):
        super().__init__(daemon=True)
        fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o600)
        os.ftruncate(fd, self.SIZE)
        self.mem = mmap.mmap(fd, self.SIZE)
        # Held as the service holds it, with a holder's shared lock: the block outlives a game that
        # stops and starts again while the service runs.
        fcntl.flock(fd, fcntl.LOCK_SH)
        self.fd = fd
        self.stop = threading.Event()
        self.reads = 0

    def word(self, offset):
        return struct.unpack_from("<I", self.mem, self.READER + offset)[0]

    def put(self, offset, value):
        struct.pack_into("<I", self.mem, self.READER + offset, value)

    def run(self):
        self.put(0, 1)  # reader ready
        while not self.stop.is_set():
            requested = self.word(16)
            if requested != self.word(12):
                self.put(44, 1)  # sector card
                self.put(48, 0)
                self.put(52, USER)
                self.mem[self.READER + 76:self.READER + 92] = ACCESS_CODE
                self.put(12, requested)
                self.put(40, 3)  # card read: written last, the game takes the fields once it sees it
                self.reads += 1
            time.sleep(0.01)


class Bank(e2e.Cabinet):
    """The cabinet with the medal bank's side: the server, the relay and the card-reader service."""

    def __init__(self, args):
        self.scope = e2e.own_ipc_scope("mbe2e%d-" % os.getpid())
        self.args = args
        self.card = None
        boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
        # The medal bank's answers and the relay's retries come in wall time while the program
        # counts its waits for them in frames: the sessions run at the cabinet's own pace.
        super().__init__(args.game, args.data, "medalbank_e2e_", boards, profile=e2e.ZEPHYR, deadline=DEADLINE,
                         env={"MB_IPC_SCOPE": self.scope}, keep=args.keep, frame_speed=1)
        self.touch_map = TouchMap()
        self.server = None

    # ---- the bank's side ----
    def start_bank(self):
        end = time.monotonic() + PORT_WAIT
        while True:
            server = self.add_process("server", [self.args.server, "--address", "127.0.0.1"])
            wait_for("the server's start", lambda: server.proc.poll() is not None or "server on" in server.output())
            if server.proc.poll() is None:
                break
            self.drop_process(server)
            assert time.monotonic() < end, "127.0.0.1:7000 stayed taken"
            time.sleep(1.0)  # another run holds the port for its whole run: look again later
        self.server = server
        self.bank_up = time.monotonic()
        self.server.send("account %d %s %d" % (USER, PIN, BANK))
        self.add_process("relay", [self.args.relay], env=self.env, quit=None)  # the relay reads no console
        self.card = CardService("/dev/shm/%s4096" % self.scope)
        self.card.start()

    def bank(self):
        """Total, transfers applied, whether an answer is held, and the requests seen."""
        line = self.server.show("total ", "show %d" % USER)
        m = re.match(r"total (-?\d+) transfers (\d+) held (\d) requests(.*)", line)
        return {"total": int(m.group(1)), "transfers": int(m.group(2)), "held": m.group(3) == "1",
                "requests": m.group(4).split()}

    def s(self):
        return state(self.save)

    def window_since(self, mark):
        return re.findall(r"medalbank: window mode (\d+) screen (\d+) step (\d+)", self.output()[mark:])

    def wait_window(self, mark, mode, screen, step, what):
        want = (str(mode), str(screen), str(step))
        wait_for(what, lambda: want in self.window_since(mark))

    # ---- inputs ----
    def tap(self, name):
        """Press and release at once: both reports may reach the program between two of its frames."""
        left, top, right, bottom = BUTTONS[name]
        rx, ry = self.touch_map.raw((left + right) // 2, (top + bottom) // 2)
        self.tp.send("touch %d %d" % (rx, ry))
        self.tp.send("release %d %d" % (rx, ry))

    def tap_until(self, name, done, what):
        """Taps until done(): for a button that takes touches only once the screen behind it is ready."""
        end = time.monotonic() + DEADLINE
        while not done():
            assert time.monotonic() < end, "timed out waiting for " + what
            self.tap(name)
            poll(done, 3.0)

    def type(self, digits, pin):
        """Each digit, once its predecessor is on the screen: the program logs the PIN's digit count (never a
        digit) and the amount typed."""
        for n in range(1, len(digits) + 1):
            mark = self.mark()
            self.tap(digits[n - 1])
            line = "\nmedalbank: %s\n" % ("pin digits %d" % n if pin else "amount %d" % int(digits[:n]))
            wait_for("the digit %d of %s" % (n, "the PIN" if pin else digits),
                     lambda: line in "\n" + self.output()[mark:])

    # ---- a session ----
    def open_session(self):
        """The bank button, then the card; with a card kept from a pay, the in-use menu's card read."""
        mark = self.mark()
        opened = lambda: any(w[0] in ("1", "2") for w in self.window_since(mark))
        self.tap_until("bank", opened, "the medal bank's button")
        if any(w[0] == "1" for w in self.window_since(mark)):
            self.wait_window(mark, 1, 0, 2, "the in-use menu")
            self.tap_until("menu2", lambda: any(w[0] == "2" for w in self.window_since(mark)), "the menu's card read")
        self.wait_window(mark, 5, 5, 5, "the PIN entry")
        self.type(PIN, pin=True)
        self.tap("ok")
        self.wait_window(mark, 5, 4, 1, "the operation select")
        return mark

    def transfer(self, operation, amount):
        mark = self.open_session()
        self.tap(operation)
        entry = 6 if operation == "deposit" else 7
        self.wait_window(mark, 5, entry, 1, "the amount entry")
        self.type(str(amount), pin=False)
        self.tap("ok")
        return mark

    def finish(self, mark, operation):
        result = 12 if operation == "deposit" else 13
        self.wait_window(mark, 5, result, 1, "the result")
        self.tap("back")
        wait_for("the window's close", lambda: ("0", "0", "1") in self.window_since(mark)[-1:])

    def close(self):
        if self.card:
            self.card.stop.set()
            self.card.join(5)
            os.close(self.card.fd)
        super().close()
        shm = "/dev/shm"
        for name in os.listdir(shm):
            if name.startswith(self.scope):
                os.remove(os.path.join(shm, name))


def check_moved(before, after, bank_before, bank_after, deposit, pay):
    """Exactly one deposit of `deposit` and one pay of `pay` between the two snapshots."""
    assert after["credit"] == before["credit"] + 100 * (pay - deposit), (before, after)
    assert after["out"] == before["out"] + deposit and after["in"] == before["in"] + pay, (before, after)
    assert after["out_times"] == before["out_times"] + (1 if deposit else 0), (before, after)
    assert after["in_times"] == before["in_times"] + (1 if pay else 0), (before, after)
    assert bank_after["total"] == bank_before["total"] + deposit - pay, (bank_before, bank_after)
    assert bank_after["transfers"] == bank_before["transfers"] + (1 if deposit else 0) + (1 if pay else 0)
    assert after["pending"]["time"] == 0, after["pending"]


def power_cut(cab, operation, amount, before, bank_before, reported):
    """The program killed after the server applied a transfer and before its answer came back; then a
    restart: the server's transfer stands once, the program books nothing from an answer it never had, the
    transfer is reported once (its record first in the trouble history, `reported` earlier ones after it),
    and after the key reset the next transfer of the same kind moves once."""
    kind = 0 if operation == "deposit" else 1
    cab.server.send("hold 1")
    cab.transfer(operation, amount)
    wait_for("the applied " + operation, lambda: cab.bank()["held"])
    wait_for("the pending record in backup", lambda: cab.s()["pending"]["time"] != 0)
    pending = cab.s()["pending"]
    assert pending["kind"] == kind and pending["num"] == amount, pending
    assert pending["code"] == bytes(16), "the card's access code is not kept in backup"
    cab.kill()
    cab.server.send("hold 0")
    cab.server.send("release")  # the relay takes the answer nobody waits for
    errors_before = backup.error_counts(cab.save)
    mark = cab.mark()
    cab.start()
    wait_for("the interrupted %s reported" % operation, lambda: cab.s()["pending"]["time"] == 0)
    restarted = cab.s()
    kept = restarted["history"][0]
    assert kept["time"] == pending["time"] and kept["kind"] == kind and kept["num"] == amount, kept
    assert kept["code"] == bytes(16), kept
    assert restarted["history"][reported + 1]["time"] == 0, "reported once"
    errors_after = backup.error_counts(cab.save)
    raised = [i for i in range(backup.ERROR_ROWS) if errors_after[i] != errors_before[i]]
    assert len(raised) == 1, raised
    bank_cut = cab.bank()
    sign = 1 if operation == "deposit" else -1
    assert bank_cut["total"] == bank_before["total"] + sign * amount, (bank_before, bank_cut)
    assert bank_cut["transfers"] == bank_before["transfers"] + 1, (bank_before, bank_cut)
    assert restarted["credit"] == before["credit"], (before, restarted)
    assert restarted["out"] == before["out"] and restarted["in"] == before["in"], (before, restarted)
    assert restarted["out_times"] == before["out_times"] and restarted["in_times"] == before["in_times"]
    # The error is reset with the key (the window, held while the error is up, then shows its first screen);
    # the next transfer moves once.
    cab.turn_key_until(lambda: cab.window_since(mark), "the error reset")
    follow = 20 if operation == "deposit" else 10
    mark = cab.transfer(operation, follow)
    cab.finish(mark, operation)
    after, bank_after = cab.s(), cab.bank()
    check_moved(restarted, after, bank_cut, bank_after, follow if kind == 0 else 0, follow if kind == 1 else 0)
    assert after["history"][reported + 1]["time"] == 0, "the interrupted %s is not reported again" % operation
    return after, bank_after


def check_day_log(folder, days, deposits, pays):
    """The daily medal-bank text log: one "<deposit>" or "<pay>" line per transfer requested, the card reads,
    and the card's access code never in the clear (every "ac:" and card-read field masked)."""
    names = sorted(os.listdir(folder))
    assert names and all(re.fullmatch(r"\d{8}\.txt", n) for n in names) and set(names) <= {d + ".txt" for d in days}, names
    text = "".join(open(os.path.join(folder, n), encoding="latin-1").read() for n in names)
    assert text.endswith("\n"), text[-200:]
    stamp = r"^\d{4}/\d\d/\d\d, \d\d:\d\d:\d\d,"
    for amount in deposits:
        found = re.findall(stamp + r"<deposit>,\d+,%d,0$" % amount, text, re.M)
        assert len(found) == 1, ("deposit", amount, found)
    for amount in pays:
        found = re.findall(stamp + r"<pay>,\d+,0,%d$" % amount, text, re.M)
        assert len(found) == 1, ("pay", amount, found)
    codes = re.findall(r",ac:(.*)$", text, re.M)
    assert codes and set(codes) <= {"xxxx-xxxx-xxxx-xxxx-xxxx", "0000-0000-0000-0000-0000"}, set(codes)
    transfers = re.findall(r"^type= 2,.*,mode=(?:7|9),.*,ac:(.*)$", text, re.M)
    assert len(transfers) == len(deposits) + len(pays), transfers
    assert set(transfers) == {"xxxx-xxxx-xxxx-xxxx-xxxx"}, set(transfers)
    reads = re.findall(r"^\[Pluma\].*,([^,]*)$", text, re.M)
    assert reads and set(reads) == {"xxxx-xxxx-xxxx-xxxx-xxxx"}, reads
    clear = ACCESS_CODE[:2].hex()
    assert clear not in text.lower(), "the card's access code in the clear"


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "relay", "server", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()
    # 127.0.0.1:7000 of a network of this run's own; without one, runs take the port in turn.
    code = e2e.in_own_network([os.path.abspath(__file__)] + sys.argv[1:])
    if code is not None:
        return code
    args.server, args.relay = os.path.abspath(args.server), os.path.abspath(args.relay)

    first_day = time.strftime("%Y%m%d")
    # No picture is looked at: the null graphics device.
    with Bank(args) as cab:
        cab.start_bank()

        # A fresh backup: the key clears "Backup RAM Data Bad."; then the operator switches the medal bank on.
        # With the medal bank still off nothing waits on its side: this first run's frames go at the
        # rig's faster pace.
        cab.start({"MS_TEST_FRAME_SPEED": str(e2e.FRAME_SPEED)})
        wait_for("the first backup", lambda: backup.exists(cab.save))
        cab.turn_key_until(lambda: cab.mode() == ADVERTISE, "the title's attract wait")
        cab.stop()
        cab.set_setting(backup.MEDAL_BANK, 1)
        open(cab.log, "w").close()
        cab.start()
        wait_for("the medal bank in use", lambda: "medalbank: available 1" in cab.output())
        cab.insert(300)

        # A deposit, then a pay.
        before, bank_before = cab.s(), cab.bank()
        mark = cab.transfer("deposit", 250)
        cab.finish(mark, "deposit")
        mid, bank_mid = cab.s(), cab.bank()
        check_moved(before, mid, bank_before, bank_mid, 250, 0)
        mark = cab.transfer("pay", 100)
        cab.finish(mark, "pay")
        after, bank_after = cab.s(), cab.bank()
        check_moved(mid, after, bank_mid, bank_after, 0, 100)
        print("medal bank end to end: a deposit and a pay moved once", flush=True)

        # The same with the server's answers lost: applied once, booked once, never sent twice.
        before, bank_before = after, bank_after
        cab.server.send("lose 1")
        mark = cab.transfer("deposit", 50)
        cab.finish(mark, "deposit")
        cab.server.send("lose 1")
        mark = cab.transfer("pay", 30)
        cab.finish(mark, "pay")
        after, bank_after = cab.s(), cab.bank()
        check_moved(before, after, bank_before, bank_after, 50, 30)
        print("medal bank end to end: lost answers neither repeated nor lost", flush=True)

        # A power cut after the server applied a deposit, and one after it applied a pay, each before the
        # answer came back.
        after, bank_after = power_cut(cab, "deposit", 40, after, bank_after, 0)
        after, bank_after = power_cut(cab, "pay", 25, after, bank_after, 1)

        # The test menu opened over a session holds the medal bank as the error screen does: the card
        # read is cancelled at once (the service's cancel word, cleared here as the service would) and the
        # session is timed out through the front end.
        cab.open_session()
        cab.card.put(CardService.CANCEL, 0)
        cab.io.set_input(e2e.RESET_KEY, True, polls=100)  # the service menu after three seconds
        cab.tap("test mode")
        cab.wait_test_menu()
        wait_for("the card read cancelled under the test menu", lambda: cab.card.word(CardService.CANCEL) == 1)
        cab.io.set_input(e2e.RESET_KEY, False)
        cab.stop()
        print("medal bank end to end: a power cut between request and answer counted nothing twice", flush=True)

        check_day_log(os.path.join(cab.work, "Data", "SaveData", "log_medalbank"),
                      {first_day, time.strftime("%Y%m%d")}, deposits=(250, 50, 40, 20), pays=(100, 30, 25, 10))
        played = time.monotonic() - cab.bank_up
    print("medal bank end to end: the day's log holds every session, the card's code masked (%.1f s after the "
          "server's start)" % played)
    return 0


if __name__ == "__main__":
    sys.exit(main())
