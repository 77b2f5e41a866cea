#!/usr/bin/env python3
"""The coin exchange as a player meets it, on the simulated boards: 100-yen coins in, the exchange
window over the title's bet reception, TRANSFER (I/O switch 3, the board's input 9), the medals
counted into the credit, and power cuts at each step of the window: before TRANSFER the coins still
wait, after it the exchange is booked exactly once; at half of MAX MEDALS TRANSFER takes nothing.
A slot title (Zephyr, bonus reel off: every coin gives MEDAL/\\100 medals) and a card title (Deca
poker, bonus reel on: the coins give 1, 2 or 3 times as many), one title a run ("--title zephyr"
or "--title decapoker").

Every figure is read from the backup files with struct, independently of the program's code:
credit + paid + hand pay = medals in + medals from coins - bets + wins, COIN TO MEDAL the medals the
coins gave, both backup copies alike."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import backup  # noqa: E402

TRANSFER = 9  # the I/O board input of switch 3, logical input 41
MEDALS_PER_COIN, BONUS_REEL = 105, 106  # block 1's MEDAL/\100 and bonus-reel setting
SELECTED_TITLE, MAX_MEDALS = 98, 100
PER = 7  # medals per coin in this run (the default is 5)
# The count runs 3 frames a medal; a bonus reel first spins to a stop and shows its result (30 frames).
CUT_POLLS = 120
REFUSED_POLLS = 90  # TRANSFER held well past the window's 15 opening frames


def stage(cab, what):
    print("coin exchange: %s" % what, flush=True)


def restart(cab, profile):
    """A power cut and the start after it: the title back at rest."""
    cab.kill()
    cab.start()
    cab.wait("the title at rest after the cut", lambda: cab.mode() in profile.rows(*profile.resting))


def coins_in(cab, n):
    before = cab.s()["coin_in"]
    cab.io.put_in("coin", n)
    cab.wait("%d coins counted" % n, lambda: cab.s()["coin_in"] == before + n)


def transfer(cab):
    """TRANSFER held until the exchange is booked (the window takes it once it waits for the
    player), then let go. Returns the state before and after."""
    before = cab.s()
    assert before["exchange_coins"] > 0, before
    cab.io.set_input(TRANSFER, True, polls=1)
    cab.wait("the exchange booked", lambda: cab.s()["coin_to_medal"] != before["coin_to_medal"])
    cab.io.set_input(TRANSFER, False, polls=1)
    return before, cab.s()


def booked_once(before, after, coins, factors):
    """The credit and COIN TO MEDAL moved once by what the coins give; the coins are gone."""
    medals = after["coin_to_medal"] - before["coin_to_medal"]
    assert medals % (PER * coins) == 0 and medals // (PER * coins) in factors, (medals, coins, factors)
    assert after["credit"] == before["credit"] + 100 * medals, (before["credit"], after["credit"], medals)
    assert after["exchange_coins"] == before["exchange_coins"] - coins, (before, after)
    assert after["coin_in"] == before["coin_in"], "a coin is counted once, when it goes in"
    return medals // (PER * coins)


def play_title(cab, profile, rng, factors):
    p = profile
    stage(cab, "%s at rest" % p.name)
    # Coins alone bring the title from its attract wait to the bet with the window open.
    coins_in(cab, 3)
    cab.wait_mode(p.row("bet"), "the bet reception with coins waiting")
    e2e.money.check(cab, p.name + ": three coins wait")

    # A cut while the window waits for the player: nothing is booked, the coins still wait.
    cab.io.polls(rng.randrange(1, 40))
    before = cab.s()
    restart(cab, p)
    after = cab.s()
    assert (after["credit"], after["exchange_coins"], after["coin_to_medal"]) == \
        (before["credit"], 3, before["coin_to_medal"]), (before, after)
    cab.wait_mode(p.row("bet"), "the bet reception again")
    stage(cab, "%s: a cut before TRANSFER keeps the coins" % p.name)

    # TRANSFER, then a cut at once (the reel's stop or the first medals of the count).
    before, after = transfer(cab)
    restart(cab, p)
    seen = {booked_once(before, cab.s(), 3, factors)}
    e2e.money.check(cab, p.name + ": cut right after TRANSFER")
    stage(cab, "%s: a cut right after TRANSFER books the exchange once" % p.name)

    # Again with a cut anywhere in the rest of the window's steps (count, its end, closing).
    coins_in(cab, 2)
    cab.wait_mode(p.row("bet"), "the bet reception with coins waiting")
    before, after = transfer(cab)
    polls = rng.randrange(CUT_POLLS)
    cab.io.polls(polls)
    restart(cab, p)
    seen.add(booked_once(before, cab.s(), 2, factors))
    e2e.money.check(cab, "%s: cut %d polls after TRANSFER" % (p.name, polls))
    stage(cab, "%s: a cut %d polls after TRANSFER books the exchange once" % (p.name, polls))

    # A whole pass, and coins put in while it counts: the window opens again for them.
    coins_in(cab, 1)
    cab.wait_mode(p.row("bet"), "the bet reception with a coin waiting")
    before, after = transfer(cab)
    booked_once(before, after, 1, factors)
    coins_in(cab, 2)
    before, after = transfer(cab)
    booked_once(before, after, 2, factors)
    e2e.money.check(cab, p.name + ": two passes")
    stage(cab, "%s: the window opened again for coins put in while it counted" % p.name)
    return seen


# Per title: its profile, the bonus-reel setting played and the factors a coin's medals may take.
TITLES = {
    "zephyr": (e2e.ZEPHYR, 0, {1}),    # bonus reel off: a coin gives exactly MEDAL/\100 medals
    "decapoker": (e2e.DECA_POKER, 9, {1, 2, 3}),  # on, with the richest weights
}


def refused_over_half(cab, p):
    """With the whole-medal credit at half of MAX MEDALS the window opens but TRANSFER takes
    nothing: the coins keep waiting. (Written into the backup while the program is off: the
    coin selector stays shut at that credit.)"""
    cab.stop()
    cab.set_setting(MAX_MEDALS, 0)  # 9,999 medals
    backup.patch(cab.save, backup.COMMON, backup.CREDIT, struct.pack("<I", 100 * (9999 // 2)))
    backup.patch(cab.save, backup.COMMON, backup.EXCHANGE_COINS, bytes([2]))
    cab.start()
    cab.wait_mode(p.row("bet"), "the bet reception with coins waiting")
    before = cab.s()
    cab.io.set_input(TRANSFER, True, polls=REFUSED_POLLS)
    cab.io.set_input(TRANSFER, False, polls=1)
    after = cab.s()
    assert (after["credit"], after["exchange_coins"], after["coin_to_medal"]) == \
        (before["credit"], 2, before["coin_to_medal"]), (before, after)
    stage(cab, "%s: at half of MAX MEDALS TRANSFER takes nothing, the coins wait" % p.name)


def main():
    # "--title NAME" picks the title; the rest is every scripted player's command line.
    name = sys.argv.pop(sys.argv.index("--title") + 1) if "--title" in sys.argv else "zephyr"
    if "--title" in sys.argv:
        sys.argv.remove("--title")
    profile, bonus, factors = TITLES[name]
    args, rng, boards = e2e.player_setup("coin exchange")
    with e2e.Cabinet(args.game, args.data, "coin_exchange_", boards, profile=e2e.ZEPHYR, keep=args.keep) as cab:
        cab.first_start(e2e.ZEPHYR.row("advertise"))
        cab.stop()
        cab.profile = profile
        cab.set_setting(SELECTED_TITLE, profile.title)
        cab.set_setting(MEDALS_PER_COIN, PER)
        cab.set_setting(BONUS_REEL, bonus)
        cab.start()
        cab.wait("%s's attract wait" % profile.name, lambda: cab.mode() in profile.rows(*profile.resting))
        seen = play_title(cab, profile, rng, factors)
        if name == "zephyr":
            refused_over_half(cab, profile)
        cab.stop()
    print("coin exchange: %s's coins into credit through the window (bonus factors %s), booked once across power "
          "cuts" % (profile.name, sorted(seen)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
