#!/usr/bin/env python3
"""End to end: the real program, headless, with its I/O board port on the simulated board.

Medals and coins are inserted at the simulator; the program is stopped by a
signal, started again, and the credit and meters are read back from the
backup files "sram_%03d.bin" with struct, independently of the program's code.
In the second run the program's saved frames (MS_SAVE_FRAME, SIGUSR1) are read
with ImageMagick: the bottom frame's count of coins waiting for exchange is on
screen and follows a coin put in.
"""
import argparse
import os
import signal
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import backup  # noqa: E402
from e2e.frames import crop, keep_picture, lit, save_frame, window_frame  # noqa: E402

DEADLINE = 240.0  # bounds a fault only: on a heavily loaded machine one step takes a minute or more

Z = e2e.ZEPHYR
ZEPHYR_METER, ZEPHYR_SETTING = Z.block(backup.TITLE_METER), Z.block(backup.TITLE_SETTING)
COIN_CARRIED = 122  # block 0, u16: coins counted at the board and not yet taken into the waiting count


def wait_for(what, test, deadline=DEADLINE):
    e2e.wait_for(what, test, deadline)


def state(save):
    s = Z.state(save)
    return {
        "credit": s["credit"], "exchange_coins": s["exchange_coins"], "medal_in": s["medal_in"],
        "medal_out": s["medal_out"], "coin_in": s["coin_in"],
        "power_on_times": backup.u32(backup.region(save, backup.SYSMETER), backup.POWER_ON_TIMES),
    }


def both_copies_equal(save):
    return backup.copies_equal(save, (backup.COMMON, backup.SYSMETER, ZEPHYR_METER))


# The bottom frame's "COIN:%d" line of coins waiting for exchange, and within it the
# place of the units digit (main screen pixels, right and bottom exclusive).
COIN_LINE = (880, 16, 1000, 44)
COIN_DIGIT = (950, 16, 1000, 44)


COUNT_FRAMES = 100  # saved frames allowed for the new count to show; a healthy run needs one or two


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--panelboard", help="also attach the control-panel board simulator (COM2)")
    ap.add_argument("--touchpanel", help="also attach the touch panel simulator (COM3)")
    ap.add_argument("--picture", action="store_true", help="also read the coin count off saved frames")
    ap.add_argument("--window-shot", help="with --picture: the frame_shot library, to read the presented window too")
    args = ap.parse_args()

    boards = {"io": args.ioboard}
    if args.panelboard:
        boards["cp"] = args.panelboard
    if args.touchpanel:
        boards["tp"] = args.touchpanel
    # The first run looks at no picture: the null graphics device; the second draws with GL.
    with e2e.Cabinet(args.game, args.data, "medalslots_e2e_", boards, profile=Z, deadline=DEADLINE) as cab:
        save, sim = cab.save, cab.io
        # First run: five medals and two coins, stopped by SIGTERM.
        cab.start()
        wait_for("the first backup", lambda: state(save)["power_on_times"] == 1)
        # The fresh backup's "Backup RAM Data Bad." holds the selectors shut until the reset
        # key turns.
        sim.put_in("medal", 5, cab.turn_key, 4 * DEADLINE)
        sim.put_in("coin", 2, cab.turn_key, 4 * DEADLINE)
        wait_for("five medals in credit", lambda: state(save)["credit"] == 500 and state(save)["coin_in"] == 2)
        cab.stop(signal.SIGTERM)
        first = state(save)
        assert first == {"credit": 500, "exchange_coins": 2, "medal_in": 5, "medal_out": 0, "coin_in": 2,
                         "power_on_times": 1}, first
        assert both_copies_equal(save)
        # The selected title (Zephyr) played on its own core, with the stored payout choice.
        played = "medalslots: Zephyr core plays payout choice %d" % backup.region(save, ZEPHYR_SETTING)[0]
        assert played in cab.output(), played

        # Second run: the credit is restored, three more medals, stopped by SIGINT. The
        # operator's payout setting changed while the program was off.
        backup.patch(save, ZEPHYR_SETTING, 0, bytes([6]))  # PAYOUT RATIO SETTING, as its page stores it
        open(cab.log, "w").close()
        frames = os.path.join(cab.work, "frame")
        env = {"MS_D3D9_BACKEND": "gl"}
        if args.picture:
            env["MS_SAVE_FRAME"] = frames
            if args.window_shot:
                # In front of what the run already preloads (the sanitizer run's own library).
                inherited = os.environ.get("LD_PRELOAD")
                env["LD_PRELOAD"] = os.path.abspath(args.window_shot) + (":" + inherited if inherited else "")
                env["MS_SHOT_DIR"] = os.path.join(cab.work, "shots")
                env["MS_D3D9_SKIP_UNSEEN"] = "0"  # the window's picture is looked at: every frame is drawn
                os.makedirs(env["MS_SHOT_DIR"])
        game = cab.start(env)
        wait_for("the second start", lambda: state(save)["power_on_times"] == 2)
        sim.put_in("medal", 3, cab.turn_key, 4 * DEADLINE)  # once the title's opening pages are over
        wait_for("eight medals in credit", lambda: state(save)["credit"] == 800)

        if args.picture:
            # On screen: the reset key clears the first start's "Backup RAM Data Bad.", the
            # title's screen comes up with the two coins of the first run waiting, and one
            # more coin changes the units digit and nothing else of the line.
            shown = {}

            def coin_line_shown():
                shown["picture"] = save_frame(game, frames)
                assert shown["picture"][:2] == (1280, 1024), shown["picture"][:2]
                if lit(crop(shown["picture"], COIN_LINE)):
                    return True
                # The start-up check takes the key only once its error page is up, so turn
                # it until the title is there, each turn held and released over polls of the board.
                cab.turn_key()
                return False

            # The title's warning and logo pages come first: some 700 frames, which take
            # longer on a loaded machine.
            wait_for("the coin line on screen", coin_line_shown, 4 * DEADLINE)
            before = shown["picture"]
            sim.put_in("coin", 1)
            wait_for("a third coin", lambda: state(save)["exchange_coins"] == 3)
            # Each saved picture is a frame drawn after its request, so the wait counts frames
            # the program has shown; wall time is only the backstop. Should an error page have
            # taken the screen meanwhile (a board starved past its reply time on a loaded
            # machine), the reset key clears it as at start-up.
            progress = {"frames": 0}

            def new_count_shown():
                picture = save_frame(game, frames)
                progress["frames"] += 1
                progress["last"] = picture
                if crop(picture, COIN_DIGIT) != crop(before, COIN_DIGIT):
                    return True
                if progress["frames"] % 4 == 0:
                    cab.turn_key()
                if progress["frames"] >= COUNT_FRAMES:
                    keep_picture(frames, "the count did not change")
                    raise AssertionError("the count did not change over %d shown frames" % COUNT_FRAMES)
                return False

            try:
                wait_for("the new count on screen", new_count_shown, 8 * DEADLINE)
            except AssertionError:
                if progress["frames"] < COUNT_FRAMES:
                    keep_picture(frames, "%d frames shown" % progress["frames"])
                raise
            after = save_frame(game, frames)
            assert crop(after, COIN_DIGIT) != crop(before, COIN_DIGIT)
            # The "COIN:" label stays drawn (the screen behind it may move, so it is not compared).
            label = (COIN_LINE[0], COIN_LINE[1], COIN_DIGIT[0], COIN_LINE[3])
            assert lit(crop(after, label)) and lit(crop(before, label)), "the coin label is drawn"
            if args.window_shot:
                # What the window shows is the finished screen too, not only what the program saves.
                window = window_frame(os.path.join(cab.work, "shots"), "coin")
                assert window[:2] == (1280, 1024), window[:2]
                assert lit(crop(window, label)) and lit(crop(window, COIN_DIGIT)), "the window shows the coin line"
        else:
            sim.put_in("coin", 1)
            wait_for("a third coin", lambda: state(save)["exchange_coins"] == 3)
        cab.stop(signal.SIGINT)
        second = state(save)
        assert second == {"credit": 800, "exchange_coins": 3, "medal_in": 8, "medal_out": 0,
                          "coin_in": 3, "power_on_times": 2}, second
        assert both_copies_equal(save)
        assert backup.region(save, ZEPHYR_SETTING)[0] == 6
        assert "medalslots: Zephyr core plays payout choice 6" in cab.output(), cab.output()

        # Third run: copy 2's credit bytes damaged while the program was off (the write tags
        # alone would take copy 2): copy 1 is restored, with no "Backup RAM Data Bad.". And 300
        # coins counted at the board meanwhile: the waiting count (one byte) takes what it can
        # hold, the rest stays counted at the board (block 0's carried coin count), none is lost,
        # and COIN IN is the coins exchanged plus the coins waiting.
        sim.put_in("coin", 300)
        credit = backup.region(save, backup.COMMON, 1)[backup.CREDIT:backup.CREDIT + 4]
        backup.damage(save, backup.COMMON, 1, backup.CREDIT, bytes(~x & 0xFF for x in credit))
        data_bad = backup.error_counts(save)[3]
        cab.start()
        wait_for("the third start", lambda: state(save)["power_on_times"] == 3)
        wait_for("the coins counted", lambda: state(save)["coin_in"] > 3)
        cab.stop(signal.SIGTERM)
        third = state(save)
        assert third["credit"] == 800 and third["medal_in"] == 8, third
        exchanged = Z.state(save).get("coin_to_medal", 0) // max(1, backup.region(save, backup.SETTING)[105])
        carried = struct.unpack_from("<H", backup.region(save, backup.COMMON), COIN_CARRIED)[0]
        assert third["coin_in"] == exchanged + third["exchange_coins"], (third, exchanged)
        assert third["exchange_coins"] <= 255 and third["coin_in"] + carried == 303, (third, carried)
        assert backup.error_counts(save)[3] == data_bad, "Backup RAM Data Bad. raised for one damaged copy"
        assert both_copies_equal(save) and backup.sums_kept(save)

        # The control-panel board was polled while the money went in; the
        # touch panel's port stayed attached (the money path does not need it).
        if "cp" in cab.boards:
            assert cab.cp.requests() > 0, "control-panel board requests"
    print("end to end: credit and meters kept across a restart and a damaged copy" + (", the coin count on screen" if args.picture else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
