"""The command line every scripted player takes: the program, the three simulated boards and the
Data folder, a power-cut seed (logged, so a failing run can be repeated) and whether to keep the
run's folder."""
import argparse
import random

BOARDS = (("io", "ioboard"), ("cp", "panelboard"), ("tp", "touchpanel"))


def player_setup(prog="scripted player"):
    """Parses the command line; returns (args, rng, boards): the seeded generator of the power cuts
    and the boards by the rig's names."""
    ap = argparse.ArgumentParser()
    for name in ("game",) + tuple(flag for _, flag in BOARDS) + ("data",):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 30)
    print("%s: power-cut seed %d (rerun with --seed %d)" % (prog, seed, seed), flush=True)
    boards = {name: getattr(args, flag) for name, flag in BOARDS}
    return args, random.Random(seed), boards
