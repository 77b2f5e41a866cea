"""What the harness needs to know of a title, one row per title: its backup block family, its own
meters and common fields, its last-game entry layout, its in-play mode rows and how its outcomes
are forced. A title the harness cannot play yet has its row with the values still to come left
None; using one says so instead of reading the wrong bytes."""
import os
import struct
from dataclasses import dataclass, field
from typing import Callable, Optional

from . import backup
from .rig import SEL2, SEL5

# A field of a block: (offset, struct format) or (offset, struct format, count) for an array.
Fields = dict


def _read(raw, field):
    offset, fmt = field[0], field[1]
    if len(field) == 2:
        return struct.unpack_from(fmt, raw, offset)[0]
    size = struct.calcsize(fmt)
    return [struct.unpack_from(fmt, raw, offset + size * i)[0] for i in range(field[2])]


@dataclass(frozen=True)
class LastGame:
    entry_size: int
    newest: int  # the index of the newest entry in the block
    fields: Fields  # offsets inside one entry
    hand_list: int  # offset of the hand-pay list (entries of 8 bytes time, 4 medals, 1 cause)


@dataclass(frozen=True)
class Profile:
    name: str
    title: int  # the block family index (title t's blocks start at 4 + 5t)
    meters: Optional[Fields] = None  # the title's own meters, past the shared head
    common: Optional[Fields] = None  # fields of the title's common block
    last_game: Optional[LastGame] = None
    modes: Optional[dict] = None  # mode row by name (block 0's resume id)
    resting: tuple = ()  # the names of the rows where nothing is pending
    # What settles a pending choice: the button pressed in each mode (by name) until the mode changes.
    settle_presses: dict = field(default_factory=dict)
    max_bet: Optional[int] = None  # block 0's bet once MAX BET is taken
    total_bet: Optional[Callable] = None  # hundredths one game takes at a state's bet and rate
    forced_files: Optional[dict] = None  # seam -> the file the title reads in the forced-outcome folder
    forced_text: Optional[Callable] = None  # the file's text for an outcome kind

    def block(self, kind):
        return backup.title_block(self.title, kind)

    def row(self, name):
        self._need("modes", self.modes)
        return self.modes[name]

    def rows(self, *names):
        return tuple(self.row(n) for n in names)

    def _need(self, what, value):
        if value is None:
            raise NotImplementedError("the %s profile has no %s yet" % (self.name, what))

    def write_forced(self, folder, seam, kind):
        self._need("forced outcomes", self.forced_files)
        with open(os.path.join(folder, self.forced_files[seam]), "w") as f:
            f.write(self.forced_text(kind))

    def state(self, save):
        """Block 0's play fields, the meter head, and the title's own fields, read afresh."""
        c = backup.region(save, backup.COMMON)
        m = backup.region(save, self.block(backup.TITLE_METER))
        rate = backup.u32(c, backup.RATE)
        s = {
            "mode": backup.u32(c, backup.MODE), "lines": backup.u32(c, backup.LINES), "bet": backup.u32(c, backup.BET),
            "win": backup.u32(c, backup.WIN), "last_win": backup.u32(c, backup.LAST_WIN),
            "credit": backup.u32(c, backup.CREDIT), "rate": backup.RATES[rate] if rate < len(backup.RATES) else 0,
            "hand_cause": c[backup.HAND_CAUSE], "hand_amount": backup.u32(c, backup.HAND_AMOUNT),
            "exchange_coins": c[backup.EXCHANGE_COINS],
        }
        s.update({name: _read(m, field) for name, field in backup.METER_HEAD.items()})
        if self.meters:
            s.update({name: _read(m, field) for name, field in self.meters.items()})
        if self.common:
            z = backup.region(save, self.block(backup.TITLE_COMMON))
            s.update({name: _read(z, field) for name, field in self.common.items()})
        if self.last_game:
            lg, layout = backup.region(save, self.block(backup.TITLE_LAST_GAME)), self.last_game
            entry = lg[layout.newest * layout.entry_size:(layout.newest + 1) * layout.entry_size]
            s["last_game"] = {name: _read(entry, field) for name, field in layout.fields.items()}
            hand = lg[layout.hand_list:layout.hand_list + 13]
            s["hand_list"] = {"time": _read(hand, (0, "<Q")), "medals": _read(hand, (8, "<I")), "cause": hand[12]}
        return s

    def blocks_checked(self):
        """The blocks whose two copies must agree between write-backs."""
        kinds = [backup.TITLE_COMMON, backup.TITLE_METER]
        if self.last_game:
            kinds.append(backup.TITLE_LAST_GAME)
        return (backup.COMMON,) + tuple(self.block(k) for k in kinds)


ZEPHYR = Profile(
    name="Zephyr", title=0,
    meters={
        "main_played": (852, "<Q"), "feature_times": (860, "<Q"),
        "bonus_times": (868, "<Q", 5), "bonus_win": (908, "<Q", 5),
        "dup_played": (1020, "<Q"), "dup_tries": (1028, "<Q"), "dup_wins": (1036, "<Q"), "dup_loses": (1044, "<Q"),
    },
    common={
        "awards": (160, "<I", 5), "dup_pick": (200, "B"), "dup_stake": (201, "<I"), "dup_tries_common": (206, "<I"),
        "dup_banked": (214, "<I"),
    },
    # Ten game entries of 278 bytes after the one in play; the hand-pay list after them.
    last_game=LastGame(entry_size=278, newest=1, hand_list=11 * 278, fields={
        "number": (0, "<Q"), "lines": (16, "B"), "bet": (17, "B"), "win": (250, "<I"), "credit_after": (262, "<I"),
        # What the LAST GAME page shows besides (tools/e2e/lastgame.py).
        "game_no": (8, "<Q"), "awards": (18, "<I", 5), "tries": (58, "24s", 8), "last_win": (254, "<I"),
        "hand_pay": (258, "<I"), "time": (266, "<Q"), "rate_index": (274, "<I"),
    }),
    modes={"attendant": 10, "advertise": 11, "bet": 13, "spin": 14, "result": 15, "bonus": 16,
           "dup_select": 17, "dup_pick": 18, "dup_reveal": 19},
    resting=("advertise", "bet"),
    # The double-up choice is collected (SELECT 5) and a pick takes LEFT (SELECT 2).
    settle_presses={"dup_select": SEL5, "dup_pick": SEL2},
    max_bet=5,
    total_bet=lambda s: s["rate"] * 20 * s["bet"],  # twenty lines at the bet per line
    forced_files={"main": "main", "dup": "dup"},
    forced_text=lambda kind: kind + "\n",
)

# Bet mode 2: the level (block 0's lines, 1 to 5) weighs 1, 3, 9, 15 or 25 units of the bet.
NOCTURNE_LEVEL_FACTORS = (1, 1, 3, 9, 15, 25)

NOCTURNE = Profile(
    name="Nocturne", title=1,
    meters={
        "main_played": (852, "<Q"), "bonuses": (860, "<Q"), "bonus_paid": (868, "<Q", 3),
        "bonus_award": (892, "<Q", 3), "dup_played": (972, "<Q"), "dup_tries": (980, "<Q"),
        "dup_wins": (988, "<Q"), "dup_loses": (996, "<Q"),
    },
    common={
        "stops": (0, "B", 5), "dup_stake": (6, "<I"), "dup_tries_common": (11, "<I"), "dup_banked": (19, "<I"),
        "extra_card": (31, "B"), "bonus_kinds": (32, "B", 3), "bonus_index": (35, "B"), "doors": (36, "B", 3),
        "shotgun_pick": (39, "B"), "shotgun_total": (40, "<H"), "shotgun_tables": (42, "B", 3),
        "shotgun_entries": (45, "B", 3), "shotgun_extra": (48, "B", 3),
        "mg_total": (51, "<H"), "mg_mask": (53, "B"), "mg_digits": (54, "B", 3), "mg_extra": (57, "B", 3),
        "mg_unlock": (60, "B"), "balette_total": (61, "<H"), "balette_mask": (63, "<H"),
        "balette_entries": (65, "B", 12), "balette_extra": (77, "B"),
    },
    # Ten game entries of 255 bytes after the one in play; the hand-pay list after them.
    last_game=LastGame(entry_size=255, newest=1, hand_list=11 * 255, fields={
        "number": (0, "<Q"), "lines": (16, "B"), "bet": (17, "B"), "awards": (18, "<I", 3), "stops": (30, "B", 5),
        "win": (227, "<I"), "credit_after": (239, "<I"),
    }),
    modes={"attendant": 27, "advertise": 28, "bet": 29, "spin": 30, "result": 31, "bonus_intro": 32,
           "bonus_select": 33, "shotgun": 34, "machinegun": 35, "balette": 36, "bonus_result": 37,
           "dup_select": 39, "dup_pick": 40, "dup_reveal": 41},
    resting=("advertise", "bet"),
    settle_presses={"dup_select": SEL5, "dup_pick": SEL2},
    max_bet=5,
    total_bet=lambda s: s["rate"] * NOCTURNE_LEVEL_FACTORS[s["lines"] if 1 <= s["lines"] <= 5 else 1] * s["bet"],
    forced_files={"main": "main", "dup": "dup"},
    forced_text=lambda kind: kind + "\n",
)

REGENT = Profile(
    name="Regent", title=3,
    meters={
        "sum_bet": (820, "<Q"), "sum_win": (828, "<Q"), "normal_played": (852, "<Q"), "normal_win": (860, "<Q"),
        "regal_played": (868, "<Q"), "regal_win": (876, "<Q"), "joker_played": (884, "<Q"),
        "joker_win": (892, "<Q"), "streak_wins": (900, "<Q", 30), "streak_win_sums": (1140, "<Q", 30),
    },
    common={
        "level": (1, "B"), "joker_count": (2, "B"), "start_seat": (3, "B"), "joker_chance": (12, "B"),
        "joker_won": (13, "B"), "passes": (14, "B"),  # the passes since the last logged play
        "rank_levels": (21, "B", 10), "scenario": (77, "B", 90),
    },
    # The game in progress, then ten game entries of 308 bytes, newest first; the hand-pay list after them.
    last_game=LastGame(entry_size=308, newest=1, hand_list=3388, fields={
        "number": (0, "<Q"), "number2": (8, "<Q"), "bet": (16, "<H"), "win": (18, "<I"), "level": (22, "B"),
        "jokers": (23, "B"), "credit_after": (292, "<I"),
    }),
    modes={"advertise": 63, "attendant": 64, "bet": 65, "play": 66, "result": 67, "payout": 68},
    resting=("advertise", "bet"),
    max_bet=100,
    total_bet=lambda s: s["rate"] * s["bet"],  # the bet is the whole bet, in credits
    forced_files={"deal": "deal"},
    forced_text=lambda text: text,  # the deal itself (regent.deal_text)
)

# The titles still to be built: their rows take their values when each title plays.
MOSAICDEPICO = Profile(
    name="MosaicDePico", title=2,
    meters={
        "games": (852, "<Q"), "feature_games": (860, "<Q"), "feature_win": (868, "<Q"),
        "linked_spins": (900, "<Q", 7), "dup_played": (1100, "<Q"), "dup_tries": (1108, "<Q"),
        "dup_wins": (1116, "<Q"), "dup_loses": (1124, "<Q"),
    },
    common={
        "main_win": (0, "<I"), "free_spins": (4, "B"), "state": (5, "<I", 18), "dup_stake": (78, "<I"),
        "dup_tries_common": (83, "<I"), "dup_banked": (91, "<I"),
    },
    # Ten game entries of 310 bytes after the one in play; the hand-pay list after them.
    last_game=LastGame(entry_size=310, newest=1, hand_list=11 * 310, fields={
        "number": (0, "<Q"), "bet": (16, "<H"), "state": (18, "<I", 18), "win": (282, "<I"),
        "credit_after": (294, "<I"),
    }),
    modes={"attendant": 49, "advertise": 50, "bet": 51, "spin": 52, "result": 53, "free_spins": 54,
           "dup_select": 55, "dup_pick": 56, "dup_reveal": 57},
    resting=("advertise", "bet"),
    # The double-up choice is collected (SELECT 5), a pick takes LEFT (SELECT 2). The free spins end
    # by themselves: a START sent on their stored row, which lags the game, can reach the choice
    # after them (START collects and starts the next game) or the bet reception.
    settle_presses={"dup_select": SEL5, "dup_pick": SEL2},
    max_bet=80,
    total_bet=lambda s: s["rate"] * s["bet"],  # bet mode 1: the bet is the total
    forced_files={"main": "main", "dup": "dup"},
    forced_text=lambda kind: kind + "\n",
)
DECA_POKER = Profile(
    name="Deca poker", title=4,
    meters={
        "dw_bet": (820, "<Q"), "dw_win": (828, "<Q"), "dw_bet_h": (836, "<Q"), "dw_win_h": (844, "<Q"),
        "dw_games": (852, "<Q"), "bp_bet": (860, "<Q"), "bp_win": (868, "<Q"), "bp_bet_h": (876, "<Q"),
        "bp_win_h": (884, "<Q"), "bp_games": (892, "<Q"),
        "dup_played": (932, "<Q"), "dup_tries": (940, "<Q"), "dup_wins": (948, "<Q"), "dup_loses": (956, "<Q"),
    },
    # Per schedule (dw: DEUCES WILD, bp: 4 OF A KIND SPECIAL) its state (0 none, 1 dealt, 2 drawn),
    # the packed first deal, the hold bits and the ten packed final hands; the judged win.
    common={
        "schedule": (0, "B"), "dw_state": (1, "B"), "bp_state": (2, "B"),
        "dw_first": (3, "<I"), "dw_holds": (7, "B"), "dw_finals": (11, "<I", 10),
        "bp_first": (51, "<I"), "bp_holds": (55, "B"), "bp_finals": (59, "<I", 10),
        "judged_win": (99, "<I"), "deal_speed": (103, "B"), "dup_stake": (1105, "<I"), "dup_tries_common": (1110, "<I"),
    },
    # Record 0 is the game in play, records 1..10 the last ten games; the hand-pay list after them.
    last_game=LastGame(entry_size=288, newest=1, hand_list=3168, fields={
        "number": (0, "<Q"), "number2": (8, "<Q"), "lines": (16, "B"), "bet": (17, "B"), "schedule": (19, "B"),
        "first": (20, "<I"), "holds": (24, "B"), "finals": (28, "<I", 10),
        "win": (260, "<I"), "last_win": (264, "<I"), "credit_after": (272, "<I"), "rate_index": (284, "<I"),
        # What the LAST GAME page shows besides (tools/e2e/decapoker.py): the tries, newest first.
        "game_no": (8, "<Q"), "tries": (68, "24s", 8), "hand_pay": (268, "<I"), "time": (276, "<Q"),
    }),
    modes={"logo": 74, "advertise": 77, "attendant": 78, "bet": 79, "playing": 80, "judge": 81, "dup_select": 82,
           "dup_pick": 83, "dup_play": 84, "ride_select": 85, "ride_playing": 86, "result": 87, "payout": 88,
           "demo": 89},
    resting=("advertise", "bet"),
    max_bet=5,
    total_bet=lambda s: s["rate"] * 10 * s["bet"],  # ten hands at the bet per hand
    # The first deal's five card codes, per hand the codes drawn into its unheld positions, and a
    # double-up try's five cards (the dealer's first).
    forced_files={"deal": "deal", "draw": "draw", "dup": "dup"},
    forced_text=lambda codes: "\n".join(" ".join(str(c) for c in row) for row in codes) + "\n",
)

PROFILES = {p.name: p for p in (ZEPHYR, NOCTURNE, MOSAICDEPICO, REGENT, DECA_POKER)}
