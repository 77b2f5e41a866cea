#!/usr/bin/env python3
"""The game-setting window and the help window as a player meets them over a title's bet reception,
on the simulated boards, by touches on the touch panel.

Setting: the touch area of input 35 opens it; a rate slot, an option and 35 again apply them (block
0's rate index and, for Deca poker, its deal speed byte change; for a slot title the stop request
then shows "STOP" on the panel's button displays until a button is pressed); opened and left alone
it cancels itself after 900 frames, and what was chosen is not kept. Help: input 36 opens it, 31
closes it, and left alone it closes after 1800 frames. While either window is up the panel's lamps
are dark (the window takes the frame); they light again once it has closed. One title a run
("--title zephyr" or "--title decapoker")."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import START, backup  # noqa: E402
from e2e.panels import HELP, SETTING, open_window, window_gone  # noqa: E402

SELECTED_TITLE = 98
# Screen points (main screen pixels) of the touch areas: the common screen's, and the setting
# window's buttons where the window stands once open.
HELP_CLOSE = (573, 900)
RATE_SLOT = [(340 + 130 * k, 450) for k in range(6)]
OPTION_A = [(340, 600), (540, 600), (740, 600)]
OPTION_B = [(340, 700), (540, 700)]
# Per title: profile; the slot whose rate is chosen, its rate index; the option touched.
TITLES = {
    "zephyr": (e2e.ZEPHYR, 0, 7, OPTION_B[0]),      # 1 credit a medal; option B 0: the stop request
    "decapoker": (e2e.DECA_POKER, 0, 7, OPTION_A[2]),  # option A 2: the third deal speed
}


def stage(what):
    print("service panels: %s" % what, flush=True)


def rate_index(cab):
    return backup.u32(backup.region(cab.save, backup.COMMON), backup.RATE)


def main():
    name = sys.argv.pop(sys.argv.index("--title") + 1) if "--title" in sys.argv else "zephyr"
    if "--title" in sys.argv:
        sys.argv.remove("--title")
    profile, slot, chosen, option = TITLES[name]
    args, _, boards = e2e.player_setup("service panels")
    with e2e.Cabinet(args.game, args.data, "service_panels_", boards, profile=e2e.ZEPHYR, forced=True,
                     keep=args.keep) as cab:
        cab.first_start(e2e.ZEPHYR.row("advertise"))
        cab.stop()
        cab.profile = profile
        cab.set_setting(SELECTED_TITLE, profile.title)
        cab.start()
        cab.wait("%s's attract wait" % profile.name, lambda: cab.mode() == profile.row("advertise"))
        cab.insert(50)
        cab.wait_mode(profile.row("bet"), "bet reception")
        window_gone(cab, "the title's panel")
        stored = rate_index(cab)
        assert stored != chosen, (stored, chosen)

        # Opened, a rate and an option chosen, and left alone: it cancels itself, nothing is kept.
        open_window(cab, SETTING, "the setting window")
        cab.tap(*RATE_SLOT[slot])
        cab.tap(*option)
        window_gone(cab, "the setting window left alone")
        assert rate_index(cab) == stored and cab.s().get("deal_speed", 1) == 1, "a cancel keeps the stored values"
        stage("%s: the setting window cancelled itself, the stored rate kept" % profile.name)

        # Opened again, the same choices applied with its key (35).
        open_window(cab, SETTING, "the setting window")
        cab.tap(*RATE_SLOT[slot])
        cab.tap(*option)
        cab.cp.polls(4)
        cab.tap(*SETTING)
        cab.wait("the chosen rate stored", lambda: rate_index(cab) == chosen)
        if "deal_speed" in cab.s():
            assert cab.s()["deal_speed"] == 2, cab.s()["deal_speed"]
        else:
            # The stop request: "STOP" on the button displays until a button is pressed.
            cab.wait("the STOP display", lambda: "STOP" in cab.cp.show())
            # START, held until the game takes it, ends the display and may start a game: a lost one,
            # so that bet reception comes back for the help window.
            cab.force("main", "lose")
            cab.hold(START, lambda: "STOP" not in cab.cp.show(), "the STOP display gone")
        window_gone(cab, "the applied setting window")
        stage("%s: the setting window applied a rate and an option" % profile.name)

        # Help: opened with 36, closed with 31; opened again and left alone, it closes itself.
        open_window(cab, HELP, "the help window")
        cab.tap(*SETTING)  # input 35 in help: the next page
        cab.tap(*HELP_CLOSE)
        window_gone(cab, "the help window closed")
        open_window(cab, HELP, "the help window")
        window_gone(cab, "the help window left alone")
        assert rate_index(cab) == chosen, "help changes no setting"
        stage("%s: the help window opened, paged, closed and closed itself" % profile.name)
        e2e.money.check(cab, profile.name + ": after the windows")
        cab.stop()
    print("service panels: %s's setting and help windows played by touch" % profile.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
