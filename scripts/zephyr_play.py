"""Zephyr played headless for the picture and frame-time scripts: the scripted player's program and
boards, with the generated art set in reach of the program."""
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "titles", "zephyr", "tests"))
import scripted_player as sp  # noqa: E402,F401


def add_arguments(ap):
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)


def prepare(args, work):
    """The work folder's Data: the scripted player's configuration, and the data set's art linked in."""
    for name in ("game", "ioboard", "panelboard", "touchpanel"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(os.path.join(work, "Data", "script"))
    os.makedirs(os.path.join(work, "Data", "SaveData"))
    shutil.copy(os.path.join(args.data, "ErrorString.csv"), os.path.join(work, "Data"))
    with open(os.path.join(args.data, "script", "game_conf.lua")) as f:
        conf = f.read()
    conf = re.sub(r'\{ "IOBoardComPort",\s*\d+ \}', '{ "IOBoardComPort", 1 }', conf)
    conf = conf.replace('{ "CPBoardComPort",\t\t0 }', '{ "CPBoardComPort",\t\t2 }')
    conf = conf.replace('{ "TouchPanelComPort",\t0 }', '{ "TouchPanelComPort",\t3 }')
    conf = re.sub(r'\{ "DebugForcedOutcome",\s*0 \}', '{ "DebugForcedOutcome",\t1 }', conf)
    with open(os.path.join(work, "Data", "script", "game_conf.lua"), "w") as f:
        f.write(conf)
    for entry in os.listdir(args.data):
        if not os.path.exists(os.path.join(work, "Data", entry)):
            os.symlink(os.path.abspath(os.path.join(args.data, entry)), os.path.join(work, "Data", entry))
    return sp.Player(args, work)


def boot(p):
    """A fresh backup: through the start-up check (the reset key) to the attract wait."""
    p.start()
    sp.wait_for("the first backup", lambda: os.path.exists(os.path.join(p.save, "sram_000.bin")))
    sp.wait_for("Zephyr's attract wait", lambda: p.reset_key() or p.s()["mode"] == sp.ADVERTISE)


def close(p):
    if p is None:
        return
    if p.game is not None:
        p.kill()
    for sim in (p.io, p.cp, p.tp):
        sim.close()


def play(p, kind):
    """One game of the forced kind from bet reception, collected at once when it wins."""
    p.force_main(kind)
    p.wait_mode(sp.BET, "bet reception")
    p.hold(sp.START, lambda: p.s()["mode"] != sp.BET, "START taken")
    time.sleep(0.5)
    return p.settle()
