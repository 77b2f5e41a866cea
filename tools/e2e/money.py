"""The money check every play makes after each step, in hundredths of a medal (the meters' h
fields and the credit): credit + paid + hand pay = medals in + medals from coins - bets + wins, both backup copies
alike with the CRC-32s kept beside them, and the last-game record agreeing with the meters."""
from . import backup


def conserved(s):
    left = s["credit"] + 100 * (s["medal_out"] + s["attendant_medals"])
    right = 100 * (s["medal_in"] + s.get("coin_to_medal", 0)) - s["total_bet"] + s["total_win"]
    return left == right, left, right


def last_game_agrees(s):
    """The newest last-game entry is the last game played and holds the credit it left."""
    return s["last_game"]["number"] == s["played"] and s["last_game"]["credit_after"] == s["credit"]


def check(cab, what):
    """Conservation now, then both copies alike between two write-backs (the seconds meters change
    every second, so a read can fall between the two copies' writes). Returns the state."""
    s = cab.s()
    ok, left, right = conserved(s)
    assert ok, "%s: money not conserved: credit+paid+hand pay %d != in-bets+wins %d (%r)" % (what, left, right, s)
    blocks = cab.profile.blocks_checked()
    cab.wait(what + ": both backup copies alike, their CRC-32s kept",
             lambda: backup.copies_equal(cab.save, blocks) and backup.sums_kept(cab.save), 10.0)
    return s
