"""The shared end-to-end harness: the real program, headless, on the simulated boards, and an
independent reading of its backup. A title plugs in with its profile (profiles.py)."""
from . import backup, frames, lastgame, money, regent
from .play import SlotPlay
from .player import player_setup
from .profiles import DECA_POKER, MOSAICDEPICO, NOCTURNE, PROFILES, REGENT, ZEPHYR, LastGame, Profile
from .rig import (DEADLINE, FRAME_SPEED, in_own_network, lead_priority, own_ipc_scope, prepare, PAYOUT, RESET_KEY, SEL1, SEL2, SEL3, SEL4, SEL5, START, Board, Cabinet, poll,
                  set_conf, wait_for)
