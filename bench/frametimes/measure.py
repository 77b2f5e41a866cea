#!/usr/bin/env python3
"""Start-up and frame-time measurement of the game program.

Runs the real program headless in a scratch copy of Data/, with the
simulated I/O board's reset key turned to pass the first start's backup
error, for a number of seconds, stops it with SIGTERM and prints its own frame-time meter
(MS_FRAME_STATS): time from start to the first frame shown, and per mode the
median and 99th percentile of the update and of the draw submission, in
microseconds, and the frames a second and the process's CPU per frame (every thread, the software
rasteriser's too) over the run's last 300 frames (last_fps, last_process_cpu_per_frame_us). --title picks the
title (0 Zephyr, 1 Nocturne, 2 MosaicDePico, 3 Regent, 4 Deca poker) in the fresh backup's settings
before the measured start; --cpus runs the program on those processors only (taskset); --backend null
draws nothing (gl, the default, is the system's OpenGL driver: Mesa's software rasteriser where there is no
graphics card). With --allocations it plays instead, under a small malloc-counting preload (built
with cc on the fly): each slot title (Zephyr, Nocturne, MosaicDePico) is chosen and played
through the simulated boards with forced outcomes, one round of each mode first (a lost and a
won game, the bonus feature, a double-up won then lost), which may allocate what it keeps, and
then the same round again, counted mode by mode: every thread, and the frame loop's thread
alone. The goal is 0 on the frame loop's thread in every counted mode.

usage: bench/frametimes/measure.py [--build build] [--seconds 25] [--title N] [--cpus 0,1] [--backend gl|null]
                                   [--allocations] [--titles zephyr,...]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import nocturne  # noqa: E402,F401  (e2e.nocturne: the bonus player)

COUNTER_C = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
static unsigned long long count, mainCount;
static int counting;
static void* (*real_malloc)(size_t);
static void* (*real_realloc)(void*, size_t);
static int (*real_memalign)(void**, size_t, size_t);
static void counted(void) {
    if (!counting) return;
    __atomic_add_fetch(&count, 1, __ATOMIC_RELAXED);
    if (syscall(SYS_gettid) == getpid()) mainCount++; /* the frame loop's thread */
}
void* malloc(size_t n) {
    if (!real_malloc) real_malloc = (void* (*)(size_t))dlsym(RTLD_NEXT, "malloc");
    counted();
    return real_malloc(n);
}
void* realloc(void* p, size_t n) {
    if (!real_realloc) real_realloc = (void* (*)(void*, size_t))dlsym(RTLD_NEXT, "realloc");
    counted();
    return real_realloc(p, n);
}
int posix_memalign(void** p, size_t a, size_t n) { /* the engine's own operator new */
    if (!real_memalign) real_memalign = (int (*)(void**, size_t, size_t))dlsym(RTLD_NEXT, "posix_memalign");
    counted();
    return real_memalign(p, a, n);
}
static void start(int s) { (void)s; count = mainCount = 0; counting = 1; }
/* In a signal handler that may have stopped a malloc: no stdio, only write(). */
static char* number(char* at, unsigned long long v) {
    char digits[24]; int n = 0;
    do { digits[n++] = (char)('0' + v % 10); v /= 10; } while (v);
    while (n) *at++ = digits[--n];
    return at;
}
static void stop(int s) {
    (void)s; counting = 0;
    const char* p = getenv("MS_MALLOC_COUNT");
    int fd = p ? open(p, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    if (fd < 0) return;
    char line[64]; char* at = number(line, count); *at++ = ' '; at = number(at, mainCount); *at++ = '\n';
    if (write(fd, line, (size_t)(at - line)) < 0) {}
    close(fd);
}
__attribute__((constructor)) static void init(void) { signal(SIGUSR1, start); signal(SIGUSR2, stop); }
"""

# With MS_MALLOC_TRACE=<prefix> the counter also writes, for each allocation of the frame loop's
# thread in a counted window, its backtrace to <prefix>.<window> (windows numbered from 1), and
# the run ends with the stacks summed up (trace_report). backtrace() is warmed in the constructor:
# its first call loads the unwinder, which allocates.
TRACE_C = r"""
#define _GNU_SOURCE
#include <execinfo.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
static int traceFd = -1, inTrace, windows;
static void trace(void) {
    if (traceFd < 0 || inTrace) return;
    inTrace = 1;
    void* frames[40];
    int n = backtrace(frames, 40);
    if (write(traceFd, "--\n", 3) < 0) {}
    backtrace_symbols_fd(frames, n, traceFd);
    inTrace = 0;
}
static void traceOpen(void) {
    const char* p = getenv("MS_MALLOC_TRACE");
    if (!p) return;
    char path[512]; int len = 0;
    while (p[len] && len < 480) { path[len] = p[len]; len++; }
    path[len++] = '.';
    int w = ++windows, d = 1;
    while (d * 10 <= w) d *= 10;
    for (; d; d /= 10) path[len++] = (char)('0' + w / d % 10);
    path[len] = 0;
    traceFd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}
static void traceClose(void) { if (traceFd >= 0) close(traceFd); traceFd = -1; }
__attribute__((constructor)) static void traceWarm(void) { void* f[2]; backtrace(f, 2); }
"""


def counter_source():
    """The counter's C source, with the backtrace writer when MS_MALLOC_TRACE asks for it."""
    if not os.environ.get("MS_MALLOC_TRACE"):
        return COUNTER_C
    return TRACE_C + (COUNTER_C.replace("mainCount++;", "{ mainCount++; trace(); }")
                      .replace("counting = 1; }", "counting = 1; traceOpen(); }")
                      .replace("(void)s; counting = 0;", "(void)s; counting = 0; traceClose();"))


def _symbolize(stacks):
    """Function names (file:line) for the frames backtrace_symbols_fd wrote: addr2line per object."""
    import re
    wanted = {}
    for stack in stacks:
        for line in stack:
            m = re.match(r"(.*?)\((.*?)\)\s*\[(0x[0-9a-f]+)\]", line)
            if m and (m.group(2).startswith("+") or not m.group(2)):
                wanted.setdefault(m.group(1), set()).add(m.group(2)[1:] or m.group(3))
    names = {}
    for obj, offsets in wanted.items():
        offsets = sorted(offsets)
        # A return address less one lies in the call; -i names the function the call was inlined
        # into last (the one the frame belongs to).
        try:
            out = subprocess.run(["addr2line", "-a", "-i", "-f", "-C", "-e", obj] +
                                 ["0x%x" % (int(o, 16) - 1) for o in offsets], capture_output=True, text=True,
                                 check=True).stdout.split("\n")
        except (OSError, subprocess.CalledProcessError):
            continue
        chains, i = [], 0
        while i < len(out):
            if out[i].startswith("0x"):
                chains.append([])
            elif chains and i + 1 < len(out):
                chains[-1].append("%s  %s" % (out[i], out[i + 1].rsplit("/", 1)[-1]))
                i += 1
            i += 1
        for off, chain in zip(offsets, chains):
            names[(obj, off)] = chain[-1] if chain else "?"
    result = []
    for stack in stacks:
        frames = []
        for line in stack:
            m = re.match(r"(.*?)\((.*?)\)\s*\[(0x[0-9a-f]+)\]", line)
            if not m:
                frames.append(line)
                continue
            key = (m.group(1), m.group(2)[1:] or m.group(3))
            frames.append(names.get(key, "%s(%s)" % (os.path.basename(m.group(1)), m.group(2))))
        result.append(tuple(f for f in frames if not f.startswith(LIBRARY_FRAMES)))
    return result


# Frames of the allocator, the standard library and the counter itself: a stack is named by the
# program's frames above them.
LIBRARY_FRAMES = ("trace ", "counted ", "malloc ", "realloc ", "libstdc++", "libc.so", "std::", "void std::",
                  "__gnu_cxx", "operator new", "count.so", "_start ", "__libc_start")


def trace_report(prefix, names, depth=6, top=40):
    """The frame loop's allocations of each traced window, grouped by stack, most frequent first."""
    import collections
    for window, name in enumerate(names, 1):
        path = "%s.%d" % (prefix, window)
        if not os.path.exists(path):
            continue
        stacks, stack = [], None
        for line in open(path, errors="replace"):
            line = line.rstrip("\n")
            if line == "--":
                stack = []
                stacks.append(stack)
            elif stack is not None:
                stack.append(line)
        counts = collections.Counter(s[:depth] for s in _symbolize(stacks))
        print("== %s: %d allocations, %d stacks" % (name, len(stacks), len(counts)))
        for stack, n in counts.most_common(top):
            print("  %d x" % n)
            for frame in stack:
                print("      " + frame)


SELECTED_TITLE = 98  # block 1's selected-title byte


def run(game, ioboard, data, seconds, extra_env=None, signals=None, title=None, cpus=None):
    work = tempfile.mkdtemp(prefix="medalslots_bench_")
    # A fresh backup stops the start-up at "Backup RAM Data Bad." until the
    # reset key, which is turned at the simulated I/O board.
    e2e.prepare(work, data, {"IOBoardComPort": 1}, link_data=os.path.isdir(os.path.join(data, "design")))
    link = os.path.join(work, "io.tty")
    sim = e2e.Board([ioboard, "--link", link], os.path.join(work, "io.log"), link)
    stats = os.path.join(work, "stats.txt")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", MS_COM1=link, MS_FRAME_STATS=stats)
    env.update(extra_env or {})
    argv = (["taskset", "-c", cpus] if cpus else []) + [game]
    save = os.path.join(work, "Data", "SaveData", "save")
    if title is not None:
        # The first start writes the fresh settings (both copies); the title is chosen in them.
        proc = subprocess.Popen(argv, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        e2e.wait_for("the first backup", lambda: e2e.backup.exists(save))
        blank = bytes(e2e.backup.region(save, e2e.backup.SETTING, 0))
        e2e.wait_for("the fresh settings", lambda: e2e.backup.region(save, e2e.backup.SETTING, 0) != blank
                     and e2e.backup.copies_equal(save, (e2e.backup.SETTING,)))
        proc.kill()
        proc.wait(60)
        e2e.backup.patch(save, e2e.backup.SETTING, SELECTED_TITLE, bytes([title]))
    proc = subprocess.Popen(argv, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = os.path.join(save, "sram_000.bin")
    e2e.wait_for("the first frame", lambda: os.path.exists(first))  # its backup is written at its end
    # Board input 8 is the reset key: turned over the initialize mode's wait and its error check
    # (some 240 frames), so one turn lands in the step that waits for it. Each level is held over
    # polls of the board, which the program makes once a frame: a loaded machine slows both alike.
    for _ in range(8):
        sim.set_input(e2e.RESET_KEY, True, 15)
        sim.set_input(e2e.RESET_KEY, False, 15)
    if signals:
        signals(proc)
    else:
        time.sleep(seconds)
    proc.send_signal(signal.SIGTERM)
    proc.wait(60)
    text = open(stats).read() if os.path.exists(stats) else ""
    sim.close()
    shutil.rmtree(work, ignore_errors=True)
    return text


def count_file(path):
    """The counter's last stop: (every thread, the frame loop's thread)."""
    e2e.wait_for("the allocation count", lambda: os.path.exists(path) and open(path).read().endswith("\n"))
    return tuple(int(n) for n in open(path).read().split())


def counted_rounds(cab, out, phases):
    """Each phase once uncounted, then once more between the counter's start and stop signals: the
    counts, phase by phase as they are played."""
    for _, phase in phases:
        phase()
    for name, phase in phases:
        if os.path.exists(out):
            os.remove(out)
        cab.game.send_signal(signal.SIGUSR1)
        phase()
        cab.game.send_signal(signal.SIGUSR2)
        yield (name,) + count_file(out)


def slot_phases(cab, title):
    """The modes of one slot title, each a callable that plays it to rest."""
    play = e2e.SlotPlay(cab, "allocation count")

    def game(kind):
        play.spin(kind)
        play.settle()

    def double_up(win):
        for kind in ("win", "lose"):
            play.double_up_game(win, kind)

    if title == "zephyr":
        play.max_bet()
        win = "win 1 20"
        bonus = lambda: game("bonus")  # noqa: E731
    elif title == "nocturne":
        cab.hold(e2e.SEL4, lambda: play.s()["bet"] == 1, "BET 1")
        win = "win 1 40"

        def bonus():
            play.spin("bonus 0 2 1")
            e2e.wait_for("the bonus", lambda: cab.mode() in e2e.nocturne.BONUS_MODES, cab.deadline)
            e2e.nocturne.BonusPlay(cab).play()
            play.settle()
    else:
        play.max_bet()
        win = "line 20"
        bonus = lambda: game("feature")  # noqa: E731
    return [("play", lambda: (game("lose"), game(win))), ("bonus", bonus), ("double-up", lambda: double_up(win))]


def allocations(build, data, titles):
    tmp = tempfile.mkdtemp(prefix="malloc_count_")
    src, lib = os.path.join(tmp, "count.c"), os.path.join(tmp, "count.so")
    open(src, "w").write(counter_source())
    subprocess.check_call(["cc", "-shared", "-fPIC", "-O2", "-o", lib, src, "-ldl"])
    game = os.path.join(build, "app", "medalslots", "medalslots")
    boards = {"io": os.path.join(build, "sim", "ioboard", "ioboard_sim"),
              "cp": os.path.join(build, "sim", "panelboard", "panelboard_sim"),
              "tp": os.path.join(build, "sim", "touchpanel", "touchpanel_sim")}
    profiles = {"zephyr": e2e.ZEPHYR, "nocturne": e2e.NOCTURNE, "mosaicdepico": e2e.MOSAICDEPICO}
    out = os.path.join(tmp, "count.txt")
    for title in titles:
        profile = profiles[title]
        # The null graphics device: a system GL driver allocates inside its own draw calls.
        with e2e.Cabinet(game, data, "alloc_count_", boards, profile=profile, forced=True,
                         env={"LD_PRELOAD": lib, "MS_MALLOC_COUNT": out}) as cab:
            cab.start()
            cab.wait("the first backup", lambda: e2e.backup.exists(cab.save))
            cab.stop()
            cab.set_setting(98, profile.title)
            cab.start()
            cab.turn_key_until(lambda: cab.mode() == profile.row("advertise"), "the attract wait")
            cab.insert(1000)
            names = []
            for name, every, frame_loop in counted_rounds(cab, out, slot_phases(cab, title)):
                names.append(name)
                print("allocations %s %s: every thread %d, frame loop %d" % (title, name, every, frame_loop),
                      flush=True)
            if os.environ.get("MS_MALLOC_TRACE"):
                trace_report(os.environ["MS_MALLOC_TRACE"], names)
    shutil.rmtree(tmp, ignore_errors=True)


CARD_TITLES = ("regent", "decapoker")
# Deca poker's double-up deals (the dealer's card first; the player picks the first of the four):
# a try won and a try lost.
DECA_DUP_DEALS = {"win": [1, 0, 13, 26, 39], "lose": [0, 1, 14, 27, 40]}


def card_phases(cab, title):
    """The modes of one card title, each a callable that plays it to rest. Regent: a lost game
    (a weak hand passed to the end) and a REGAL streak (a won game, then a lost REGAL game); Deca
    poker: a game without a win and a won game collected, and a won game doubled up twice (a try
    won, then a try lost)."""
    from e2e import decapoker, regent
    if title == "regent":
        play = regent.RegentPlay(cab, "allocation count")
        play.set_bet(10, e2e.SEL4)
        weak = regent.deal_text(regent.share_rest(regent.WEAK), start=1, chance=0)

        def lost():
            play.start(weak)
            play.pass_to_end()
            play.rest()

        def streak():
            play.start(regent.deal_text(regent.share_rest(regent.RUN_OF_NINE), start=0, chance=0))
            play.play_cards([0], "the run of nine")
            level = play.s()["level"]
            cab.force("deal", weak)
            play.go_on(lambda: play.s()["level"] == level + 1, "the REGAL game")
            play.exchange(0)  # a REGAL game opens with a card given to the partner
            play.pass_to_end()
            play.rest()
        return [("play", lost), ("regal", streak)]

    play = decapoker.DecaPlay(cab, "allocation count")
    play.set_bet(1)
    finals = decapoker.finals_of(decapoker.DEUCES_GAME)  # six of ten hands win: 14 credits

    def game():
        play.deal(decapoker.JUNK_DEAL, finals)
        play.hold_and_draw(0)

    def hands():
        play.deal([5, 20, 35, 50, 1], None)  # no class even with the wild deuce, held on every hand
        play.hold_and_draw(0b11111)
        play.settle()
        game()
        play.settle()

    def double_up():
        game()
        select, pick = cab.profile.rows("dup_select", "dup_pick")
        for kind in ("win", "lose"):
            cab.wait_mode(select, "the double-up offer")
            cab.force("dup", [DECA_DUP_DEALS[kind]])
            cab.hold(e2e.SEL1, lambda: cab.mode() == pick, "DOUBLE UP taken")
            cab.hold(e2e.SEL2, lambda: cab.mode() != pick, "the first card picked")
        play.settle()
    return [("play", hands), ("double-up", double_up)]


def card_allocations(build, data, titles):
    """The card titles' counts, as allocations() counts the slot titles'."""
    if not titles:
        return
    tmp = tempfile.mkdtemp(prefix="malloc_count_")
    src, lib = os.path.join(tmp, "count.c"), os.path.join(tmp, "count.so")
    open(src, "w").write(counter_source())
    subprocess.check_call(["cc", "-shared", "-fPIC", "-O2", "-o", lib, src, "-ldl"])
    game = os.path.join(build, "app", "medalslots", "medalslots")
    boards = {"io": os.path.join(build, "sim", "ioboard", "ioboard_sim"),
              "cp": os.path.join(build, "sim", "panelboard", "panelboard_sim"),
              "tp": os.path.join(build, "sim", "touchpanel", "touchpanel_sim")}
    profiles = {"regent": e2e.REGENT, "decapoker": e2e.DECA_POKER}
    out = os.path.join(tmp, "count.txt")
    for title in titles:
        profile = profiles[title]
        with e2e.Cabinet(game, data, "alloc_count_", boards, profile=profile, forced=True,
                         env={"LD_PRELOAD": lib, "MS_MALLOC_COUNT": out}) as cab:
            cab.start()
            cab.wait("the first backup", lambda: e2e.backup.exists(cab.save))
            cab.stop()
            cab.set_setting(SELECTED_TITLE, profile.title)
            if title == "regent":
                # The fastest play speed: a computer seat's move takes five 60ths of a second.
                e2e.backup.patch(cab.save, profile.block(e2e.backup.TITLE_COMMON), 0, bytes([2]))
            cab.start()
            cab.turn_key_until(lambda: cab.mode() == profile.row("advertise"), "the attract wait")
            cab.insert(1000)
            names = []
            for name, every, frame_loop in counted_rounds(cab, out, card_phases(cab, title)):
                names.append(name)
                print("allocations %s %s: every thread %d, frame loop %d" % (title, name, every, frame_loop),
                      flush=True)
            if os.environ.get("MS_MALLOC_TRACE"):
                trace_report(os.environ["MS_MALLOC_TRACE"], names)
    shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--seconds", type=float, default=25.0)
    ap.add_argument("--title", type=int)
    ap.add_argument("--cpus")
    ap.add_argument("--backend", choices=("gl", "null"), default="gl")
    ap.add_argument("--allocations", action="store_true")
    ap.add_argument("--titles", default="zephyr,nocturne,mosaicdepico")
    args = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    data = os.path.join(root, "Data")
    build = os.path.abspath(args.build)
    if args.allocations:
        titles = args.titles.split(",")
        allocations(build, data, [t for t in titles if t not in CARD_TITLES])
        card_allocations(build, data, [t for t in titles if t in CARD_TITLES])
        return 0
    game = os.path.join(build, "app", "medalslots", "medalslots")
    ioboard = os.path.join(build, "sim", "ioboard", "ioboard_sim")
    print(run(game, ioboard, data, args.seconds, {"MS_D3D9_BACKEND": args.backend}, title=args.title, cpus=args.cpus),
          end="")
    return 0


if __name__ == "__main__":
    sys.exit(main())
