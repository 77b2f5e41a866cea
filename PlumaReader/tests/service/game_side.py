#!/usr/bin/env python3
"""Plays the game's side of the shared block "4096" against a running PlumaReader.

Starts the simulated card server, the simulated reader on a pty and PlumaReader in a
temporary folder, then walks the scenarios one after the other. Field offsets are the
block's own, written here from its layout (not from the service's code)."""
import argparse
import mmap
import os
import random
import secrets
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

# Header.
GAME_STATE, SERVICE_STATUS, GAME_ID, SERIAL, STORE_ID, CHECK_STAGE = 0, 2, 4, 10, 24, 36
# Reader block (from offset 40).
RB = 40
READY, CANCEL, OPTION, ACK, REQUESTS, TEST, USAGE, FIRM, PROGRESS, HEARTBEAT = 0, 4, 8, 12, 16, 20, 24, 28, 32, 36
READ_STATE, DEVICE, ERROR, ACCOUNT, ANSWER, RESERVED, WORD1, WORD2, WORD3, ACCESS, FELICA = \
    40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 92
NO_ACCOUNT = 0xFFFFFFFF
KEY_B = "4b4559423031"
EXPECTED_FIRMWARE = "QX47LRWN082D F/W Ver1.2"


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


class Proc:
    """A child with its output gathered by a thread."""

    def __init__(self, argv, cwd, env, name):
        self.name = name
        self.p = subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT)
        self.lines = []
        self.lock = threading.Lock()
        self.t = threading.Thread(target=self._read, daemon=True)
        self.t.start()

    def _read(self):
        for raw in iter(self.p.stdout.readline, b""):
            with self.lock:
                self.lines.append(raw.decode("latin-1"))

    def text(self):
        with self.lock:
            return "".join(self.lines)

    def send(self, data):
        self.p.stdin.write(data if isinstance(data, bytes) else data.encode())
        self.p.stdin.flush()

    def stop(self):
        if self.p.poll() is None:
            try:
                self.send("quit\n")
                self.p.wait(5)
            except Exception:
                self.p.kill()
                self.p.wait()


def wait_for(condition, what, limit=40.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.01)
    raise Failure("timed out waiting for " + what)


class Block:
    def __init__(self, path):
        fd = os.open(path, os.O_RDWR)
        self.m = mmap.mmap(fd, 472)
        os.close(fd)

    def u16(self, off):
        return struct.unpack_from("<H", self.m, off)[0]

    def u32(self, off):
        return struct.unpack_from("<I", self.m, off)[0]

    def set16(self, off, v):
        struct.pack_into("<H", self.m, off, v)

    def set32(self, off, v):
        struct.pack_into("<I", self.m, off, v & 0xFFFFFFFF)

    def r(self, off):
        return self.u32(RB + off)

    def setr(self, off, v):
        self.set32(RB + off, v)

    def f(self, off):
        return struct.unpack_from("<f", self.m, RB + off)[0]

    def bytes(self, off, n):
        return bytes(self.m[RB + off:RB + off + n])


def bcd(digits):
    return bytes(int(digits[i]) << 4 | int(digits[i + 1]) for i in range(0, 20, 2))


class Rig:
    def __init__(self, args):
        self.args = args
        self.dir = tempfile.mkdtemp(prefix="pluma_service_")
        # Beneath the scope the caller gives, if any: runs under one given scope never meet.
        self.scope = os.environ.get("MB_IPC_SCOPE", "") + "plumatest%d_%d_" % (os.getpid(), random.randrange(1 << 30))
        server_key = secrets.token_hex(16)
        keys = ["[PlumaKeys]", "SectorKeyA=" + secrets.token_hex(6), "SectorKeyB=" + KEY_B,
                "LiteMasterKey=" + secrets.token_hex(24), "ServerKey=" + server_key,
                "Issuer1Tag=" + secrets.token_hex(6), "Issuer1Key=" + secrets.token_hex(56), "Issuer1Prefix=501",
                "Issuer1Permutation=" + ",".join(str(i) for i in range(56)), "Issuer1Addend=12345"]
        self.key_file = os.path.join(self.dir, "PlumaReaderKeys.ini")
        fd = os.open(self.key_file, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        os.write(fd, ("\n".join(keys) + "\n").encode())
        os.close(fd)
        env = dict(os.environ)
        env["MB_IPC_SCOPE"] = self.scope
        self.env = env
        self.server = None
        for _ in range(64):  # a random free port, tried until one binds
            port = random.randrange(20000, 32000)
            s = Proc([args.server, "--key-file", self.key_file, "--port", str(port)], self.dir, env, "server")
            wait_for(lambda: s.p.poll() is not None or "card server on" in s.text(), "the card server", 10)
            if s.p.poll() is None:
                self.server, self.port = s, port
                break
        check(self.server is not None, "no free port for the card server")
        self.link = os.path.join(self.dir, "com2.tty")
        self.reader = Proc([args.reader_sim, "--link", self.link], self.dir, env, "reader sim")
        wait_for(lambda: os.path.exists(self.link), "the reader pty")
        with open(os.path.join(self.dir, "PlumaReader.ini"), "w") as f:
            f.write("[PlumaReader]\nKeyChipID=ABCD-1234567\nComPortNo=12\nDummyMode=2\nCardServer=127.0.0.1\n"
                    "CardServerPort=%d\nStepScale=%d\n" % (self.port, args.scale))
        os.makedirs(os.path.join(self.dir, "Data", "firm"))
        self.firmware = os.path.join(self.dir, "Data", "firm", "QX47LRWN082D_V12.hex")
        shutil.copy(args.hex, self.firmware)
        env = dict(self.env)
        env["MS_COM2"] = self.link
        self.service = Proc([args.service], self.dir, env, "PlumaReader")
        shm = "/dev/shm/" + self.scope + "4096"
        wait_for(lambda: os.path.exists(shm) and "Init Success" in self.service.text(), "the service start")
        self.b = Block(shm)

    def close(self):
        for p in (self.service, self.reader, self.server):
            if p is not None and p.p.poll() is None:
                p.p.kill()
                p.p.wait()
        try:
            os.unlink("/dev/shm/" + self.scope + "4096")
        except OSError:
            pass
        shutil.rmtree(self.dir, ignore_errors=True)

    def server_shows(self, text):
        """Whether the server's next state line holds the text (waits for that line: a busy
        machine can take long to answer)."""
        seen = len(self.server.text())
        self.server.send("show\n")
        wait_for(lambda: "\n" in self.server.text()[seen:] and "requests " in self.server.text()[seen:],
                 "the server's state line")
        line = [l for l in self.server.text()[seen:].splitlines() if l.startswith("requests ")][0]
        return text in line

    def heartbeat(self):
        return self.b.r(HEARTBEAT)

    def read(self, test=False, wait=True, limit=40.0):
        b = self.b
        for off in (READ_STATE, OPTION, ACCOUNT, WORD1, WORD2, WORD3):
            b.setr(off, 0)
        b.m[RB + ACCESS:RB + ACCESS + 32] = bytes(32)
        b.setr(TEST, 1 if test else 0)
        b.set32(28, 0)
        count = (b.r(REQUESTS) + 1) & 0xFFFFFFFF
        b.setr(REQUESTS, count)
        if wait:
            self.wait_read(count, limit)
        return count

    def wait_read(self, count, limit=40.0):
        wait_for(lambda: self.b.r(ACK) == count and self.b.r(READ_STATE) not in (0, 1), "the read's end", limit)


def scenario_start(rig):
    b = rig.b
    out = rig.service.text()
    check(" Com Port No   : 1\n" in out, "ComPortNo 12 shows 1")
    check(" Dummy Mode    : OFF\n" in out, "DummyMode 2 shows OFF")
    check(b.u32(CHECK_STAGE) == 0xFFFFFFFF, "check stage -1 at start")
    h = rig.heartbeat()
    wait_for(lambda: rig.heartbeat() > h + 10, "the heartbeat")
    wait_for(lambda: b.r(READY) == 1, "the unit check")
    wait_for(lambda: "R/W Unit  2 [0] : Firm %s\n" % EXPECTED_FIRMWARE in rig.service.text(), "the simulated unit's firmware")
    check(b.r(FIRM) == 0, "a unit with the expected firmware asks for no update")
    check(server_secret_absent(rig), "the card-server key is never logged")
    # No game state 2 yet: no server check, whatever the stage holds; stage -1 stays.
    time.sleep(0.3)
    check(b.u32(CHECK_STAGE) == 0xFFFFFFFF and b.u16(SERVICE_STATUS) == 0, "no check without game state 2")


def scenario_second_service(rig):
    """A second service of the same cabinet stops at start and leaves the first one's block alone."""
    b = rig.b
    env = dict(rig.env)
    env["MS_COM2"] = rig.link
    second = Proc([rig.args.service], rig.dir, env, "second PlumaReader")
    rc = second.p.wait(30)
    check(rc == 1, "the second service exits with 1, got %d" % rc)
    held = ("another PlumaReader holds this cabinet's card reader (shared memory \"4096\" of IPC scope \"%s\")"
            % rig.scope)
    try:
        wait_for(lambda: held in second.text(), "the second service's message", 10)
    except Failure:
        check(False, "the second service names what is held: %r" % second.text()[-400:])
    check("Init Success" not in second.text(), "the second service does not start")
    check(b.r(READY) == 1 and b.u32(CHECK_STAGE) == 0xFFFFFFFF, "the first service's block is untouched")


def fnv1a(text):
    h = 0xcbf29ce484222325
    for c in text.encode():
        h = ((h ^ c) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def scenario_default_scope(rig):
    """Without MB_IPC_SCOPE the block is named after the user and the save folder."""
    folder = os.path.join(rig.dir, "own")
    save = os.path.join(rig.dir, "game", "Data", "SaveData")
    os.makedirs(folder)
    os.makedirs(save)
    shutil.copy(rig.key_file, os.path.join(folder, "PlumaReaderKeys.ini"))
    with open(os.path.join(folder, "PlumaReader.ini"), "w") as f:
        f.write("[PlumaReader]\nCardServer=127.0.0.1\nCardServerPort=%d\nSaveFilePath=%s/\n" % (rig.port, save))
    env = dict(rig.env)
    del env["MB_IPC_SCOPE"]
    env["MS_COM2"] = rig.link  # held by the first service
    name = "u%d-%016x-4096" % (os.geteuid(), fnv1a(os.path.realpath(save)))
    other = Proc([rig.args.service], folder, env, "PlumaReader without a scope")
    try:
        # Its port is held by the first service: it says so and what it does without it, never "Success".
        wait_for(lambda: "started without its reader" in other.text(), "the unscoped service's start")
        check(os.path.exists("/dev/shm/" + name), "the block of the user and save folder: " + name)
        check("cannot be opened: another program holds it" in other.text(), "the held port named")
        check("PlumaReader: COM2 (%s) cannot be opened" % rig.link in other.text(), "the port and its device named")
        check("Map COM2 and start PlumaReader again." in other.text(), "what to do about it")
        check("Init Success" not in other.text(), "no success after a failed port")
        other.send(b"\x1b")
        check(other.p.wait(30) == 1, "the unscoped service ends")
    finally:
        if other.p.poll() is None:
            other.p.kill()
            other.p.wait()
        try:
            os.unlink("/dev/shm/" + name)
        except OSError:
            pass


def server_secret_absent(rig):
    key = [l.split("=", 1)[1].strip() for l in open(rig.key_file) if l.startswith("ServerKey=")][0]
    log = open(os.path.join(rig.dir, "outputa.log"), encoding="latin-1").read().lower()
    return key.lower() not in log and key.lower() not in rig.service.text().lower()


def identity(rig):
    b = rig.b
    b.m[GAME_ID:GAME_ID + 6] = b"SBZV\0\0"
    b.m[SERIAL:SERIAL + 12] = b"ABCD1234567\0"
    b.set32(STORE_ID, 0x1234)
    b.set16(GAME_STATE, 2)


def scenario_check(rig):
    b = rig.b
    identity(rig)
    wait_for(lambda: "BOARD INIT UNIT 0 : DONE" in rig.service.text(), "the identity registration")
    wait_for(lambda: b.u16(SERVICE_STATUS) == 1, "status 1 with game state 2")
    b.set32(CHECK_STAGE, 0)
    wait_for(lambda: b.u32(CHECK_STAGE) == 2, "the server found alive")
    check(b.u16(SERVICE_STATUS) == 2, "status 2 when alive")
    # The re-check: the stage returns to 0 after the scaled 36,000 steps, then a new check runs.
    wait_for(lambda: "GAME ID [SBZV] KEYCHIP ID [ABCD1234567] : STORE ID [1234]" in rig.service.text(), "the check line")
    n = rig.service.text().count("GAME ID [SBZV]")
    wait_for(lambda: rig.service.text().count("GAME ID [SBZV]") > n, "the re-check", 60)
    wait_for(lambda: b.u32(CHECK_STAGE) == 2, "the re-check's result")


def scenario_reads(rig, code_known, code_unknown):
    b = rig.b
    # Account 0 is what the game writes with each request: no usage log is sent for it.
    b.setr(ACCOUNT, 0)
    b.setr(USAGE, 1)
    h = rig.heartbeat()
    wait_for(lambda: rig.heartbeat() > h + 2, "service steps past the usage-log request")
    check(b.r(USAGE) == 1, "usage log for account 0 left pending, got %d" % b.r(USAGE))
    check(rig.server_shows("logs 0)"), "no usage-log record for account 0 at the server")
    b.setr(USAGE, 0)
    rig.server.send("account %s 4242 1\n" % code_known)
    rig.reader.send("card keyb %s %s\n" % (KEY_B, code_known))
    rig.read()
    check(b.r(READ_STATE) == 3, "normal read: state 3, got %d error %d" % (b.r(READ_STATE), b.r(ERROR)))
    check(b.r(ACCOUNT) == 4242 and b.r(ANSWER) == 1 and b.r(DEVICE) == 1,
          "normal read: the account, got %d %d %d" % (b.r(ACCOUNT), b.r(ANSWER), b.r(DEVICE)))
    check(b.bytes(ACCESS, 10) == bcd(code_known), "normal read: the access code")
    check(b.r(WORD1) == 0x44332211, "normal read: card word 1 is the UID")
    check(b.r(READY) == 1 and b.r(CANCEL) == 0, "ready after a read")
    # The console lines of a read follow its result in the shared block: wait for them.
    wait_for(lambda: "Access code     : xxxx xxxx xxxx xxxx xxxx\n" in rig.service.text()
             and "Pluma account ID : xxxxxx" in rig.service.text(), "the masked access code and account on the console")
    check(code_known not in rig.service.text().replace(" ", ""), "no code nor account shown")
    # Usage log: sent while an account is present, then cleared.
    b.setr(USAGE, 1)
    wait_for(lambda: b.r(USAGE) == 0, "the usage log accepted")
    wait_for(lambda: rig.server_shows("logs 1)"), "the usage-log record at the server")

    rig.read(test=True)
    check(b.r(READ_STATE) == 3 and b.r(ANSWER) == 0 and b.r(ACCOUNT) == NO_ACCOUNT, "test read: no account")
    check(b.bytes(ACCESS, 10) == bcd(code_known), "test read: the access code")

    # A good read just before, so that its answer 1 would still stand in a stale block.
    rig.reader.send("card keyb %s %s\n" % (KEY_B, code_known))
    rig.read()
    check(b.r(READ_STATE) == 3 and b.r(ANSWER) == 1, "normal read again: the answer")
    rig.reader.send("card keyb %s %s\n" % (KEY_B, code_unknown))
    rig.read()
    check(b.r(READ_STATE) == 5 and b.r(ERROR) == 17, "unregistered card: state 5 error 17, got %d %d" %
          (b.r(READ_STATE), b.r(ERROR)))
    # The usage log stays pending while the account id is 0xFFFFFFFF.
    check(b.r(ACCOUNT) == NO_ACCOUNT, "unregistered card: no account")
    # Its own type and no server answer, not the previous card's 1 and 1.
    check(b.r(ANSWER) == 0 and b.r(DEVICE) == 1,
          "unregistered card: answer 0 device 1, got %d %d" % (b.r(ANSWER), b.r(DEVICE)))
    b.setr(USAGE, 2)
    time.sleep(0.3)
    check(b.r(USAGE) == 2, "usage log pending without an account")
    b.setr(USAGE, 0)

    rig.reader.send("card none\n")
    count = rig.read(wait=False)
    wait_for(lambda: b.r(ACK) == count and b.r(READ_STATE) == 1, "reading")
    time.sleep(0.3)
    b.setr(CANCEL, 1)
    rig.wait_read(count)
    check(b.r(READ_STATE) == 4 and b.r(CANCEL) == 0, "cancel: state 4, got %d" % b.r(READ_STATE))
    check(b.r(ANSWER) == 0 and b.r(DEVICE) == 0,
          "cancel without a card: answer 0 device 0, got %d %d" % (b.r(ANSWER), b.r(DEVICE)))


def scenario_silent_server(rig, code_known):
    b = rig.b
    rig.server.send("silence 1\n")
    rig.reader.send("card keyb %s %s\n" % (KEY_B, code_known))
    count = rig.read(wait=False)
    wait_for(lambda: b.r(ACK) == count and b.r(READ_STATE) == 1, "reading")
    beats = []
    while b.r(READ_STATE) == 1:
        beats.append(rig.heartbeat())
        time.sleep(0.5)
        check(len(beats) < 60, "the read against a silent server ends")
    check(len(beats) >= 4 and all(y > x for x, y in zip(beats, beats[1:])), "the heartbeat goes on: %r" % beats)
    check(b.r(READ_STATE) == 5 and b.r(ERROR) in (11, 12), "silent server: a server error, got %d" % b.r(ERROR))
    # The alive check finds it not reachable; status 1, stage 3.
    wait_for(lambda: b.u32(CHECK_STAGE) in (2, 3), "a check result")
    b.set32(CHECK_STAGE, 0)
    wait_for(lambda: b.u32(CHECK_STAGE) == 3, "the server not reachable", 60)
    check(b.u16(SERVICE_STATUS) == 1, "status 1 when not reachable")
    rig.server.send("silence 0\n")


def scenario_unit_fault(rig):
    b = rig.b
    # The unit comes back from its fault with other firmware: the re-check asks for an update.
    rig.reader.send("firmware NFC-SIM FW 1.00\n")
    rig.reader.send("silence 1000000\n")
    rig.read()
    check(b.r(READ_STATE) == 5 and b.r(ERROR) == 3, "unit fault: error 3, got %d %d" % (b.r(READ_STATE), b.r(ERROR)))
    check(b.r(READY) == 0, "unit fault: not ready")
    rig.reader.send("silence 0\n")
    wait_for(lambda: b.r(READY) == 1, "the re-check after the scaled 3,600 steps", 60)
    check(b.r(FIRM) == 1, "a unit with other firmware asks for an update")


def scenario_firmware(rig):
    b = rig.b
    check(b.r(FIRM) == 1, "update needed")
    b.setr(FIRM, 2)
    wait_for(lambda: b.r(FIRM) in (3, 4, 6), "the update to start")
    wait_for(lambda: b.r(FIRM) in (4, 6), "the update to end", 120)
    check(b.r(FIRM) == 4 and b.f(PROGRESS) == 100.0, "update done, got %d %.1f" % (b.r(FIRM), b.f(PROGRESS)))
    os.unlink(rig.firmware)
    b.setr(FIRM, 2)
    wait_for(lambda: b.r(FIRM) == 6, "the update without a file fails")


def scenario_escape(rig):
    h = rig.heartbeat()
    rig.service.send(b"\x1b")
    rc = rig.service.p.wait(30)
    out = rig.service.text()
    check(rc == 1, "exit code 1, got %d" % rc)
    check("PlumaReader::Cancel()\n" in out and out.rstrip().endswith("PlumaReader::exit()"), "the exit lines")
    check(rig.heartbeat() > h, "the last step counted")


def core_limit(pid):
    for line in open("/proc/%d/limits" % pid):
        if line.startswith("Max core file size"):
            return line.split()[4:6]
    return None


def scenario_stop_signal(rig):
    """SIGTERM mid-read ends the service through its exit sequence: the block goes with it."""
    import signal
    env = dict(rig.env)
    env["MS_COM2"] = rig.link
    shm = "/dev/shm/" + rig.scope + "4096"
    for sig in (signal.SIGTERM, signal.SIGINT):
        service = Proc([rig.args.service], rig.dir, env, "PlumaReader")
        try:
            wait_for(lambda: os.path.exists(shm) and "Init Success" in service.text(), "the service start")
            # It holds the card keys: no core file.
            check(core_limit(service.p.pid) == ["0", "0"], "core files off, got %r" % core_limit(service.p.pid))
            rig.b = Block(shm)
            wait_for(lambda: rig.b.r(READY) == 1, "the unit check")
            rig.reader.send("card none\n")  # no card: the read waits
            rig.read(wait=False)
            wait_for(lambda: rig.b.r(READ_STATE) == 1, "the read under way")
            service.p.send_signal(sig)
            rc = service.p.wait(30)
            check(rc == 1, "signal %d: exit code 1, got %d" % (sig, rc))
            wait_for(lambda: service.text().rstrip().endswith("PlumaReader::exit()"), "the exit line", 10)
            check(not any(n.startswith(rig.scope) for n in os.listdir("/dev/shm")),
                  "signal %d: nothing left under the scope: %r" % (sig, [n for n in os.listdir("/dev/shm")
                                                                       if n.startswith(rig.scope)]))
        finally:
            if service.p.poll() is None:
                service.p.kill()
                service.p.wait()


def scenario_killed_restart(rig):
    """A service killed outright leaves its block's name behind; the next one to open it, holding it
    alone, starts from a zeroed block, so nothing of the dead run (here the store id the game wrote
    in the header, which the service itself never clears) is read as live."""
    env = dict(rig.env)
    env["MS_COM2"] = rig.link
    shm = "/dev/shm/" + rig.scope + "4096"
    marker = b"STALE-ID"
    service = Proc([rig.args.service], rig.dir, env, "PlumaReader")
    try:
        wait_for(lambda: os.path.exists(shm) and "Init Success" in service.text(), "the service start")
        block = Block(shm)
        block.m[24:32] = marker
        service.p.kill()
        service.p.wait(30)
        check(os.path.exists(shm), "a killed service leaves its block's name")
        service = Proc([rig.args.service], rig.dir, env, "PlumaReader")
        wait_for(lambda: os.path.exists(shm) and "Init Success" in service.text(), "the restarted service")
        rig.b = Block(shm)
        check(bytes(rig.b.m[24:32]) != marker, "the restarted service read the dead run's header: %r"
              % bytes(rig.b.m[24:32]))
        service.p.send_signal(15)
        service.p.wait(30)
    finally:
        if service.p.poll() is None:
            service.p.kill()
            service.p.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--service", required=True)
    ap.add_argument("--reader-sim", required=True)
    ap.add_argument("--server", required=True)
    ap.add_argument("--hex", required=True)
    ap.add_argument("--scale", type=int, default=100)
    args = ap.parse_args()
    for name in ("service", "reader_sim", "server", "hex"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    rig = Rig(args)
    ok = False
    try:
        scenario_start(rig)
        scenario_second_service(rig)
        scenario_default_scope(rig)
        scenario_check(rig)
        scenario_reads(rig, "12345678901234567890", "99990000111122223333")
        scenario_silent_server(rig, "12345678901234567890")
        scenario_unit_fault(rig)
        scenario_firmware(rig)
        scenario_escape(rig)
        scenario_stop_signal(rig)
        scenario_killed_restart(rig)
        ok = True
    except Failure as e:
        print("FAILED:", e)
    finally:
        if not ok:
            print("---- PlumaReader output ----\n" + rig.service.text()[-6000:])
            try:
                print("---- outputa.log (tail) ----\n" + open(os.path.join(rig.dir, "outputa.log"),
                                                          encoding="latin-1").read()[-4000:])
            except OSError:
                pass
        rig.close()
    print("service scenarios passed" if ok else "service scenarios failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
