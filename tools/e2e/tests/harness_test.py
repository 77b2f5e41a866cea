#!/usr/bin/env python3
"""The harness's own reading of the backup and its money check, on hand-made block files.

The fixture writes each field at the byte offset the block layout gives, with struct, so a wrong
offset in the harness reads a wrong value here instead of passing a play that checks the wrong
bytes."""
import os
import signal
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import e2e  # noqa: E402
from e2e import backup, menu, money, nocturne  # noqa: E402

BLOCK_SIZE = 4096


class Save:
    """A save folder of zeroed blocks 0..8 in both copies, with fields put in by hand."""

    def __init__(self, folder):
        self.folder = folder
        self.blocks = {b: bytearray(BLOCK_SIZE) for b in range(9)}

    def put(self, block, offset, fmt, value):
        struct.pack_into(fmt, self.blocks[block], offset, value)

    def write(self, differ=None):
        for block, data in self.blocks.items():
            for copy in (0, 1):
                out = bytearray(data)
                if differ == (block, copy):
                    out[100] ^= 1
                with open(os.path.join(self.folder, "sram_%03d.bin" % (2 * block + copy)), "wb") as f:
                    f.write(out)


def zephyr_save(folder, credit=12300, medal_in=200, bet=9000, win=2500, out=30, hand=20):
    """Block 0's credit (offset 21, hundredths) and rate index 3 (offset 25); Zephyr's meter block 5:
    TOTAL BET 16, TOTAL WIN 24, MEDAL IN 32, MEDAL OUT 40, hand-pay medals 48, played 64; its last
    game block 6: the newest entry at 278 (number u64 at 0, credit after u32 at 262), the hand-pay
    list's cause at 11 x 278 + 12."""
    s = Save(folder)
    s.put(0, 21, "<I", credit)
    s.put(0, 25, "<I", 3)
    for offset, value in ((16, bet), (24, win), (32, medal_in), (40, out), (48, hand), (64, 7)):
        s.put(5, offset, "<Q", value)
    s.put(6, 278, "<Q", 7)
    s.put(6, 278 + 262, "<I", credit)
    s.put(6, 11 * 278 + 12, "B", 3)
    return s


class MoneyCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def test_reads_the_fields_where_the_layout_puts_them(self):
        zephyr_save(self.folder).write()
        s = e2e.ZEPHYR.state(self.folder)
        self.assertEqual((s["credit"], s["rate"], s["total_bet"], s["medal_in"], s["played"]), (12300, 10, 9000, 200, 7))
        self.assertEqual((s["last_game"]["number"], s["last_game"]["credit_after"]), (7, 12300))
        self.assertEqual(s["hand_list"]["cause"], 3)
        self.assertTrue(money.last_game_agrees(s))

    def test_conservation_holds_to_the_hundredth(self):
        # 100 x 200 medals in - 9000 bet + 2500 won = 13500 = 8500 credit + 100 x (30 paid + 20 by hand).
        cases = (
            ("balanced", dict(credit=8500), True),
            ("one hundredth short", dict(credit=8499), False),
            ("a win not booked", dict(credit=8500, win=2400), False),
            ("a hand pay counted twice", dict(credit=8500, hand=21), False),
        )
        for name, fields, expected in cases:
            with self.subTest(name):
                zephyr_save(self.folder, **fields).write()
                ok, left, right = money.conserved(e2e.ZEPHYR.state(self.folder))
                self.assertEqual(ok, expected, (left, right))

    def test_a_copy_that_differs_in_any_checked_block_is_found(self):
        blocks = e2e.ZEPHYR.blocks_checked()
        self.assertEqual(blocks, (0, 4, 5, 6))
        for block in blocks:
            for copy in (0, 1):
                with self.subTest(block=block, copy=copy):
                    zephyr_save(self.folder).write(differ=(block, copy))
                    self.assertFalse(backup.copies_equal(self.folder, blocks))
        zephyr_save(self.folder).write()
        self.assertTrue(backup.copies_equal(self.folder, blocks))

    def test_patch_writes_both_copies(self):
        zephyr_save(self.folder).write()
        backup.patch(self.folder, backup.SETTING, 101, bytes([7]))
        self.assertEqual([backup.region(self.folder, 1, c)[101] for c in (0, 1)], [7, 7])

    def test_patch_keeps_the_crcs_where_they_are_kept(self):
        zephyr_save(self.folder).write()
        backup.patch(self.folder, backup.SETTING, 101, bytes([7]))
        self.assertFalse(backup.sums_kept(self.folder))  # a folder written without them stays so
        self.assertFalse(os.path.exists(os.path.join(self.folder, "sram_copy0.crc")))
        # Every block file empty but block 0 (tag and b"123456789"): a known check value.
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        for block in backup.STORED_BLOCKS:
            for copy in (0, 1):
                with open(os.path.join(self.folder, "sram_%03d.bin" % (2 * block + copy)), "wb") as f:
                    f.write(b"\x05123456789" if block == backup.COMMON else b"")
        for copy in (0, 1):
            with open(os.path.join(self.folder, "sram_copy%d.crc" % copy), "wb") as f:
                f.write(b"")
        backup.patch(self.folder, backup.COMMON, 0, b"\x06")
        with open(os.path.join(self.folder, "sram_copy1.crc"), "rb") as f:
            sums = f.read()
        self.assertEqual(sums[:16], b"MSCK\x01\x00\x00\x00\x17\x00\x00\x00\x26\x39\xf4\xcb")
        self.assertEqual(sums[16:20], b"\x00\x00\x00\x00")  # the CRC-32 of nothing
        self.assertEqual(len(sums), 108)
        self.assertTrue(backup.sums_kept(self.folder))
        backup.patch(self.folder, backup.SETTING, 0, b"")
        with open(os.path.join(self.folder, "sram_002.bin"), "r+b") as f:
            f.write(b"x")
        self.assertFalse(backup.sums_kept(self.folder))


class Profiles(unittest.TestCase):
    def test_a_title_not_yet_played_refuses_instead_of_guessing(self):
        # Every title plays now: a row as a title not yet built would have it.
        for profile in (e2e.profiles.Profile(name="Unbuilt", title=4),):
            with self.subTest(profile.name):
                with self.assertRaisesRegex(NotImplementedError, profile.name):
                    profile.row("bet")
                with self.assertRaisesRegex(NotImplementedError, profile.name):
                    profile.write_forced(tempfile.gettempdir(), "main", "lose")

    def test_deca_pokers_forced_cards_are_rows_of_codes(self):
        with tempfile.TemporaryDirectory() as folder:
            e2e.DECA_POKER.write_forced(folder, "deal", [[0, 9, 10, 22, 8]])
            with open(os.path.join(folder, "deal")) as f:
                self.assertEqual(f.read(), "0 9 10 22 8\n")
            e2e.DECA_POKER.write_forced(folder, "draw", [[1], [2, 3]])
            with open(os.path.join(folder, "draw")) as f:
                self.assertEqual(f.read(), "1\n2 3\n")

    def test_a_played_title_names_its_rows_and_forced_files(self):
        self.assertEqual(e2e.REGENT.rows("bet", "play"), (65, 66))
        with tempfile.TemporaryDirectory() as folder:
            e2e.REGENT.write_forced(folder, "deal", "start 2\n")
            with open(os.path.join(folder, "deal")) as f:
                self.assertEqual(f.read(), "start 2\n")

    def test_block_families_do_not_overlap(self):
        families = [set(p.block(k) for k in range(4)) for p in e2e.PROFILES.values()]
        self.assertEqual(len(set().union(*families)), 4 * len(families))
        self.assertEqual(e2e.ZEPHYR.block(backup.TITLE_METER), 5)


class Configuration(unittest.TestCase):
    def test_each_setting_must_be_there_once(self):
        conf = '{ "IOBoardComPort",\t\t1 },\n{ "CPBoardComPort",\t\t0 },\n'
        self.assertIn('{ "CPBoardComPort", 2 }', e2e.set_conf(conf, "CPBoardComPort", 2))
        with self.assertRaises(AssertionError):
            e2e.set_conf(conf, "TouchPanelComPort", 3)
        with self.assertRaises(AssertionError):
            e2e.set_conf(conf + conf, "CPBoardComPort", 2)


class ProcessEnd(unittest.TestCase):
    def test_a_process_without_a_console_is_ended_by_sigterm(self):
        # A relay reads no console: a "quit" would be left unread until the close gave up and killed it.
        with tempfile.TemporaryDirectory() as folder:
            board = e2e.Board(["sleep", "600"], os.path.join(folder, "relay.log"), quit=None)
            board.close()
            self.assertEqual(board.proc.returncode, -signal.SIGTERM)


class WhyWaited(unittest.TestCase):
    """A wait that runs out names what the game raised, from block 2 of its backup (error count
    row 8 at 84 + 4 x 8, the trouble log at 596, the last power-on at 28), and the boards' counters."""

    def test_a_wait_that_runs_out_names_the_raised_error_and_the_boards_state(self):
        with tempfile.TemporaryDirectory() as folder:
            s = Save(folder)
            s.put(2, 28, "<Q", 1_700_000_000)
            s.put(2, 84 + 4 * 8, "<I", 2)
            s.put(2, 596, "<Q", 1_700_000_012)
            s.put(2, 596 + 8, "B", 8)
            s.put(2, 596 + 9, "<I", 2)
            s.write()
            log = os.path.join(folder, "game.log")
            with open(log, "w") as f:
                f.write("medalslots: Zephyr core plays payout choice 3\n")
            board_log = os.path.join(folder, "io.log")
            with open(board_log, "w") as f:
                f.write("requests 41 medal selector open\n")
            board = e2e.Board.__new__(e2e.Board)
            board.log, board._read, board._lines = open(board_log), 0, []
            cab = e2e.Cabinet.__new__(e2e.Cabinet)
            cab.save, cab.log, cab.began, cab.game, cab.boards = folder, log, 0.0, None, {"io": board}
            e2e.rig._OPEN_CABINETS.append(cab)
            try:
                with self.assertRaises(AssertionError) as failed:
                    e2e.wait_for("the choice taken", lambda: False, 0.01)
            finally:
                e2e.rig._OPEN_CABINETS.remove(cab)
                board.log.close()
            message = str(failed.exception)
            self.assertIn("timed out waiting for the choice taken", message)
            self.assertIn("I/O Board Communication Timeout. (x2, 12 s after power-on)", message)
            self.assertIn("game: not running", message)
            self.assertIn("payout choice 3", message)
            self.assertIn("board io: requests 41 medal selector open", message)


class MenuLook(unittest.TestCase):
    """The test-menu walk's look at a saved frame, on a DDS made here byte by byte: B, G, R, A from
    byte 128, rows from the top."""

    def dds(self, lit):
        """A black, opaque frame with the pixels of `lit` ((x, y) -> (b, g, r, a)) set."""
        width, height = menu.WIDTH, menu.HEIGHT
        pixels = bytearray(b"\0\0\0\xff" * (width * height))
        for (x, y), bgra in lit.items():
            pixels[4 * (y * width + x):4 * (y * width + x) + 4] = bytes(bgra)
        head = bytearray(128)
        head[:4] = b"DDS "
        struct.pack_into("<II", head, 12, height, width)
        return bytes(head) + bytes(pixels)

    def test_ink_is_any_colour_above_the_threshold_never_alpha(self):
        row, ink = 20, menu.INK
        y = row * menu.ROW + 17  # the row's last pixel line
        cases = [((0, 0, ink + 1, 255), True), ((ink + 1, 0, 0, 255), True), ((0, ink + 1, 0, 255), True),
                 ((ink, ink, ink, 255), False), ((0, 0, 0, 255), False)]
        for bgra, inked in cases:
            frame = self.dds({(300, y): bgra})
            self.assertEqual(menu._inked(frame, row, 245, 420), inked, bgra)
            self.assertFalse(menu._inked(frame, row + 1, 245, 420), "the next row")
            self.assertFalse(menu._inked(frame, row, 301, 420), "right of the pixel")
            width, _, rgb = menu._rgb(frame)
            self.assertEqual(rgb[3 * (y * width + 300):3 * (y * width + 300) + 3], bytes(bgra[2::-1]))


class BonusResultGame:
    """Nocturne's bonus result as the board polls see it, one step a poll: it goes on by itself
    after `lasts` polls into the double-up choice, where START collects and starts the next game;
    or, with a big-win show, it goes on only `after` a START and then into the game's result."""

    DUP_SELECT, SPIN, GAME_RESULT = 39, 30, 31

    def __init__(self, lasts=None, after=90):
        self.mode, self.lasts, self.after = nocturne.RESULT, lasts, after
        self.polls, self.held, self.was_held = 0, False, False
        self.starts = []  # the mode each START press reached
        self.taken_at = None

    def poll(self):
        self.polls += 1
        if self.held and not self.was_held:
            self.starts.append(self.mode)
            if self.mode == nocturne.RESULT and self.lasts is None and self.taken_at is None:
                self.taken_at = self.polls
            elif self.mode == self.DUP_SELECT:
                self.mode = self.SPIN
        self.was_held = self.held
        if self.mode == nocturne.RESULT:
            if self.lasts is not None and self.polls >= self.lasts:
                self.mode = self.DUP_SELECT
            elif self.taken_at is not None and self.polls >= self.taken_at + self.after:
                self.mode = self.GAME_RESULT


class BonusResultCabinet:
    """What BonusPlay asks of the rig, over a BonusResultGame and a save folder holding the title's
    setting block (DOUBLE UP TRY LIMIT choice 0, 5000 credits)."""

    def __init__(self, folder, game):
        self.save, self.game = folder, game
        setting = bytearray(64)
        for copy in (0, 1):
            path = os.path.join(folder, "sram_%03d.bin" % (2 * e2e.NOCTURNE.block(backup.TITLE_SETTING) + copy))
            with open(path, "wb") as f:
                f.write(setting)
        self.cp = self

    def mode(self):
        return self.game.mode

    def s(self):
        return {}

    def requests(self):
        self.game.poll()
        return self.game.polls

    def polls(self, n):
        for _ in range(n):
            self.game.poll()

    def send(self, line):
        word, button = line.split()
        assert button == str(e2e.START), line
        self.game.held = word == "press"

    def press(self, button, polls=3):
        self.send("press %d" % button)
        self.polls(polls)
        self.send("release %d" % button)
        self.polls(polls)

    def hold(self, button, taken, what, polls=60):
        """The rig's hold, without its pauses: pressed until taken, made again after `polls` polls."""
        def held():
            start = self.game.polls
            while not taken() and self.requests() < start + polls:
                pass
            self.send("release %d" % button)
            self.polls(3)
            return taken()
        self.wait(what, lambda: self.send("press %d" % button) or held())

    def wait(self, what, test):
        for _ in range(100000):
            if test():
                return
        raise AssertionError("timed out waiting for " + what)


class NocturneBonusResult(unittest.TestCase):
    """START hurries the bonus result, but one that goes on by itself may be gone by the time a
    press arrives, and START in the double-up choice after it starts an unforced game."""

    def play(self, game):
        with tempfile.TemporaryDirectory() as folder:
            nocturne.BonusPlay(BonusResultCabinet(folder, game)).play()

    def test_a_result_that_goes_on_by_itself_gets_no_start(self):
        for lasts in (1, 200, 3000):
            game = BonusResultGame(lasts=lasts)
            self.play(game)
            self.assertEqual((game.mode, game.starts), (BonusResultGame.DUP_SELECT, []), lasts)

    def test_a_big_win_show_gets_start_and_only_in_the_result(self):
        game = BonusResultGame()
        self.play(game)
        self.assertEqual(game.mode, BonusResultGame.GAME_RESULT)
        self.assertEqual(game.starts, [nocturne.RESULT])


if __name__ == "__main__":
    unittest.main()
