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
with cc on the fly): each title of --titles (zephyr, nocturne, mosaicdepico, regent, decapoker) is
chosen and played through the simulated boards with forced outcomes, one round of each mode first
(slot titles: a lost and a won game, the bonus feature, a double-up won then lost; Regent: a lost
game and a REGAL streak; Deca poker: a game without a win and a won one, a double-up won then
lost), which may allocate what it keeps, and then the same round again, counted mode by mode: every thread, the frame loop's thread
alone and each thread that allocated (malloc, calloc, realloc and the aligned allocations). The goal is 0 on
every thread in every counted mode. --stacks FILE writes, title by title and phase by phase, each distinct
stack of the counted allocations with its thread and how often it came.

With --play it plays the same modes --rounds times over (3 by default) at the cabinet's own pace, every
frame drawn on the system's OpenGL driver, on --cpus if given, and prints each play kind's line of the
meter (spin, win: result and double-up, bonus, judge and play: a card game, Nocturne's three bonus games,
other: the attract mode and the waits between games): its frames a second and process CPU per frame.

usage: bench/frametimes/measure.py [--build build] [--seconds 25] [--title N] [--cpus 0,1] [--backend gl|null]
                                   [--allocations | --play [--rounds 3]] [--titles zephyr,...] [--stacks FILE]
"""
import argparse
import collections
import os
import re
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
#include <execinfo.h>
#include <fcntl.h>
#include <stdlib.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>
/* Every way into the C heap is counted: malloc, calloc, realloc and the aligned ones (the engine's
   operator new and FFmpeg's av_malloc take posix_memalign), on every thread, and per thread. */
static unsigned long long count, mainCount;
static int counting;
static int stacks = -1; /* MS_MALLOC_STACKS: a stack of each counted allocation, headed by its thread */
static int stackLock;
static __thread int inStack; /* backtrace() may allocate itself */
#define THREADS 256
static struct { int tid; unsigned long long n; } perThread[THREADS];
static void* (*real_malloc)(size_t);
static void* (*real_calloc)(size_t, size_t);
static void* (*real_realloc)(void*, size_t);
static int (*real_memalign)(void**, size_t, size_t);
static void* (*real_aligned_alloc)(size_t, size_t);
static void* (*real_memalign_old)(size_t, size_t);
static void (*real_free)(void*);
/* dlsym may call calloc before calloc is found: those few come from here. */
static char early[4096];
static size_t earlyUsed;
static int resolving;
static void resolve(void)
{
    if (real_malloc) return;
    resolving = 1;
    real_calloc = (void* (*)(size_t, size_t))dlsym(RTLD_NEXT, "calloc");
    real_malloc = (void* (*)(size_t))dlsym(RTLD_NEXT, "malloc");
    real_realloc = (void* (*)(void*, size_t))dlsym(RTLD_NEXT, "realloc");
    real_memalign = (int (*)(void**, size_t, size_t))dlsym(RTLD_NEXT, "posix_memalign");
    real_aligned_alloc = (void* (*)(size_t, size_t))dlsym(RTLD_NEXT, "aligned_alloc");
    real_memalign_old = (void* (*)(size_t, size_t))dlsym(RTLD_NEXT, "memalign");
    real_free = (void (*)(void*))dlsym(RTLD_NEXT, "free");
    resolving = 0;
}
static void threadName(char* out, size_t size) /* the thread's id and name, as "tid name" */
{
    char path[64] = "/proc/thread-self/comm";
    int tid = (int)syscall(SYS_gettid), n = 0;
    char digits[16];
    do { digits[n++] = (char)('0' + tid % 10); tid /= 10; } while (tid && n < 15);
    size_t at = 0;
    while (n && at + 1 < size) out[at++] = digits[--n];
    if (at + 1 < size) out[at++] = ' ';
    int fd = open(path, O_RDONLY);
    if (fd >= 0) {
        ssize_t got = read(fd, out + at, size - at - 1);
        if (got > 0) at += (size_t)got;
        close(fd);
    }
    while (at > 0 && (out[at - 1] == '\n' || out[at - 1] == '\0')) at--;
    out[at++] = '\n';
    out[at] = 0;
}
static void counted(void) {
    if (!counting) return;
    __atomic_add_fetch(&count, 1, __ATOMIC_RELAXED);
    int tid = (int)syscall(SYS_gettid);
    for (unsigned i = (unsigned)tid % THREADS, k = 0; k < THREADS; ++k, i = (i + 1) % THREADS) {
        int seen = __atomic_load_n(&perThread[i].tid, __ATOMIC_ACQUIRE);
        if (seen == 0 && __atomic_compare_exchange_n(&perThread[i].tid, &seen, tid, 0, __ATOMIC_ACQ_REL,
                                                      __ATOMIC_ACQUIRE))
            seen = tid;
        if (seen == tid) { __atomic_add_fetch(&perThread[i].n, 1, __ATOMIC_RELAXED); break; }
    }
    if (tid == getpid())
        mainCount++; /* the frame loop's thread */
    if (stacks >= 0 && !inStack) {
        void* frames[40];
        char name[64];
        inStack = 1;
        int n = backtrace(frames, 40);
        threadName(name, sizeof name);
        while (__atomic_exchange_n(&stackLock, 1, __ATOMIC_ACQUIRE)) {}
        if (write(stacks, "--\n", 3) < 0 || write(stacks, name, strlen(name)) < 0) {}
        backtrace_symbols_fd(frames + 2, n - 2, stacks); /* from the hooked function's caller */
        __atomic_store_n(&stackLock, 0, __ATOMIC_RELEASE);
        inStack = 0;
    }
}
void* malloc(size_t n) {
    resolve();
    counted();
    return real_malloc(n);
}
void* calloc(size_t k, size_t n) {
    if (resolving || !real_calloc) { /* inside dlsym: zeroed static room, never freed */
        size_t bytes = (k * n + 15) & ~(size_t)15;
        if (earlyUsed + bytes > sizeof early) return NULL;
        void* p = early + earlyUsed;
        earlyUsed += bytes;
        return p;
    }
    counted();
    return real_calloc(k, n);
}
void free(void* p) {
    if ((char*)p >= early && (char*)p < early + sizeof early) return;
    if (!real_free) {
        if (resolving) return; /* what dlsym frees while it looks: leaked, once */
        resolve();
    }
    real_free(p);
}
void* realloc(void* p, size_t n) {
    resolve();
    counted();
    return real_realloc(p, n);
}
int posix_memalign(void** p, size_t a, size_t n) {
    resolve();
    counted();
    return real_memalign(p, a, n);
}
void* aligned_alloc(size_t a, size_t n) {
    resolve();
    counted();
    return real_aligned_alloc(a, n);
}
void* memalign(size_t a, size_t n) {
    resolve();
    counted();
    return real_memalign_old(a, n);
}
static void start(int s)
{
    (void)s;
    count = mainCount = 0;
    for (int i = 0; i < THREADS; ++i) { perThread[i].tid = 0; perThread[i].n = 0; }
    counting = 1;
    if (stacks >= 0 && write(stacks, "==\n", 3) < 0) {} /* the next counted phase */
}
/* In a signal handler that may have stopped a malloc: no stdio, only write(). */
static char* number(char* at, unsigned long long v) {
    char digits[24]; int n = 0;
    do { digits[n++] = (char)('0' + v % 10); v /= 10; } while (v);
    while (n) *at++ = digits[--n];
    return at;
}
/* The count file: "every frame-loop" on the first line, then "tid count name" for each thread that
   allocated (its name from /proc, read now). */
static void stop(int s) {
    (void)s; counting = 0;
    const char* p = getenv("MS_MALLOC_COUNT");
    int fd = p ? open(p, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    if (fd < 0) return;
    char line[160]; char* at = number(line, count); *at++ = ' '; at = number(at, mainCount); *at++ = '\n';
    if (write(fd, line, (size_t)(at - line)) < 0) {}
    for (int i = 0; i < THREADS; ++i) {
        if (perThread[i].tid == 0 || perThread[i].n == 0) continue;
        at = number(line, (unsigned long long)perThread[i].tid); *at++ = ' ';
        at = number(at, perThread[i].n); *at++ = ' ';
        char path[48] = "/proc/self/task/";
        char* q = number(path + strlen(path), (unsigned long long)perThread[i].tid);
        memcpy(q, "/comm", 6);
        int comm = open(path, O_RDONLY);
        ssize_t got = comm >= 0 ? read(comm, at, 32) : -1;
        if (comm >= 0) close(comm);
        if (got > 0) { at += got; if (at[-1] != '\n') *at++ = '\n'; }
        else { memcpy(at, "gone\n", 5); at += 5; }
        if (write(fd, line, (size_t)(at - line)) < 0) {}
    }
    if (write(fd, ".\n", 2) < 0) {} /* complete */
    close(fd);
}
__attribute__((constructor)) static void init(void)
{
    resolve();
    const char* p = getenv("MS_MALLOC_STACKS");
    if (p) {
        void* frame;
        inStack = 1;
        backtrace(&frame, 1); /* loads the unwinder now, not inside a counted malloc */
        inStack = 0;
        stacks = open(p, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    signal(SIGUSR1, start);
    signal(SIGUSR2, stop);
}
"""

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
    # (some 240 frames), so one turn lands in the step that waits for it, and on until the program
    # has left the error and opened the medal selector (a slow load can bring the check later).
    # Each level is held over polls of the board, which the program makes once a frame: a loaded
    # machine slows both alike.
    for turn in range(60):
        if turn >= 8 and "medal selector open" in sim.show():
            break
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
    # The first start's program was killed: what it held under the run's scope stays behind.
    e2e.rig.remove_shared_memory(e2e.rig.default_ipc_scope(os.path.join(work, "Data", "SaveData")))
    shutil.rmtree(work, ignore_errors=True)
    return text


def count_file(path):
    """The counter's last stop: (every thread, the frame loop's thread, [(thread id, count, name)] of each
    thread that allocated)."""
    e2e.wait_for("the allocation count", lambda: os.path.exists(path) and open(path).read().endswith(".\n"))
    lines = open(path).read().splitlines()
    every, frame_loop = (int(n) for n in lines[0].split())
    threads = []
    for line in lines[1:-1]:
        tid, n, name = line.split(" ", 2)
        threads.append((int(tid), int(n), name))
    return every, frame_loop, sorted(threads, key=lambda t: -t[1])


def symbolize(frames):
    """Names for backtrace_symbols_fd's lines "module(+offset) [address]" and "module(symbol+offset)":
    the program's own frames by file and line (addr2line, in one call per module)."""
    wanted = {}
    for line in frames:
        m = re.match(r"(.*)\(\+(0x[0-9a-f]+)\)", line)
        if m:
            wanted.setdefault(m.group(1), set()).add(m.group(2))
    names = {}
    for module, offsets in wanted.items():
        # -a heads each address's block, -i adds the frames inlined there (innermost first).
        out = subprocess.run(["addr2line", "-a", "-i", "-f", "-C", "-s", "-e", module] + ["0x%x" % (int(o, 16) - 1) for o in sorted(offsets)],
                             capture_output=True, text=True).stdout.splitlines()
        block = []
        for line in out + ["0x0"]:
            if re.match(r"0x[0-9a-f]+$", line):
                if block:  # function and file:line, one pair per inlined frame
                    names[(module, "0x%x" % (int(block[0], 16) + 1))] = [
                        "%s  %s" % (f[:100], w) for f, w in zip(block[1::2], block[2::2])]
                block = [line]
            else:
                block.append(line)
    result = []
    for line in frames:
        m = re.match(r"(.*)\(\+(0x[0-9a-f]+)\)", line)
        if m:
            result.extend(names.get((m.group(1), "0x%x" % int(m.group(2), 16))) or [m.group(2)])
        else:
            m = re.match(r".*/([^/(]*)\(([^)]*)\)", line)
            result.append("%s %s" % (m.group(2), m.group(1)) if m else line.strip())
    return result


def stack_report(path, names, title, depth=14):
    """The counted allocations of one title, phase by phase, the same stack of one thread once with its
    count (each stack is headed by its thread's id and name)."""
    text = open(path).read() if os.path.exists(path) else ""
    lines = []
    for name, phase in zip(names, text.split("==\n")[1:]):
        stacks = collections.Counter()
        for s in phase.split("--\n")[1:]:
            thread, _, frames = s.partition("\n")
            stacks[(thread,) + tuple(frames.splitlines()[:depth])] += 1
        lines.append("== %s %s: %d allocations, %d stacks" % (title, name, sum(stacks.values()), len(stacks)))
        for stack, n in stacks.most_common():
            lines.append("-- %d x on %s" % (n, stack[0]))
            lines.extend("   " + f for f in symbolize(stack[1:]))
    return "\n".join(lines) + "\n"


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



def allocations(build, data, titles, stacks=None):
    tmp = tempfile.mkdtemp(prefix="malloc_count_")
    src, lib = os.path.join(tmp, "count.c"), os.path.join(tmp, "count.so")
    open(src, "w").write(COUNTER_C)
    subprocess.check_call(["cc", "-shared", "-fPIC", "-O2", "-o", lib, src, "-ldl"])
    game = os.path.join(build, "app", "medalslots", "medalslots")
    boards = {"io": os.path.join(build, "sim", "ioboard", "ioboard_sim"),
              "cp": os.path.join(build, "sim", "panelboard", "panelboard_sim"),
              "tp": os.path.join(build, "sim", "touchpanel", "touchpanel_sim")}
    out = os.path.join(tmp, "count.txt")
    raw = os.path.join(tmp, "stacks.txt")
    env = {"LD_PRELOAD": lib, "MS_MALLOC_COUNT": out}
    if stacks:
        env["MS_MALLOC_STACKS"] = raw
        open(stacks, "w").close()
    for title in titles:
        # The null graphics device: a system GL driver allocates inside its own draw calls.
        with e2e.Cabinet(game, data, "alloc_count_", boards, profile=PROFILES[title], forced=True,
                         env=env) as cab:
            title_cabinet(cab, title)
            cab.start()
            cab.turn_key_until(lambda: cab.mode() == cab.profile.row("advertise"), "the attract wait")
            cab.insert(1000)
            phases = card_phases(cab, title) if title in CARD_TITLES else slot_phases(cab, title)
            for name, every, frame_loop, threads in counted_rounds(cab, out, phases):
                print("allocations %s %s: every thread %d, frame loop %d (by thread: %s)"
                      % (title, name, every, frame_loop,
                         ", ".join("%d %s %d" % (tid, thread, n) for tid, n, thread in threads) or "none"),
                      flush=True)
        if stacks:
            with open(stacks, "a") as report:
                report.write(stack_report(raw, [name for name, _ in phases], title))
    shutil.rmtree(tmp, ignore_errors=True)


PROFILES = {"zephyr": e2e.ZEPHYR, "nocturne": e2e.NOCTURNE, "mosaicdepico": e2e.MOSAICDEPICO,
            "regent": e2e.REGENT, "decapoker": e2e.DECA_POKER}
PLAY_KINDS = ("spin", "win", "bonus", "judge", "play", "shotgun", "machinegun", "balette", "other")


def title_cabinet(cab, title):
    """Chooses the title in the fresh backup's settings and starts it at its attract wait."""
    profile = PROFILES[title]
    cab.start()
    cab.wait("the first backup", lambda: e2e.backup.exists(cab.save))
    cab.stop()
    cab.set_setting(SELECTED_TITLE, profile.title)
    if title == "regent":
        # The fastest play speed: a computer seat's move takes five 60ths of a second.
        e2e.backup.patch(cab.save, profile.block(e2e.backup.TITLE_COMMON), 0, bytes([2]))


def play_rates(build, data, titles, rounds, cpus=None):
    """Each title played at the cabinet's own pace on the system's OpenGL driver, every frame drawn: the
    modes of --allocations, rounds times over, then each kind's frames a second and process CPU per
    frame from the program's meter."""
    game = os.path.join(build, "app", "medalslots", "medalslots")
    boards = {"io": os.path.join(build, "sim", "ioboard", "ioboard_sim"),
              "cp": os.path.join(build, "sim", "panelboard", "panelboard_sim"),
              "tp": os.path.join(build, "sim", "touchpanel", "touchpanel_sim")}
    cpu_set = {int(c) for c in cpus.split(",")} if cpus else None

    def pinned():  # the program's priority as in the attract run; its threads on the given processors
        if cpu_set:
            os.sched_setaffinity(0, cpu_set)

    for title in titles:
        with e2e.Cabinet(game, data, "play_rate_", boards, profile=PROFILES[title], forced=True, backend="gl",
                         frame_speed=1, skip_unseen=False) as cab:
            title_cabinet(cab, title)
            stats = os.path.join(cab.work, "stats.txt")
            cab.start({"MS_FRAME_STATS": stats}, preexec=pinned)
            cab.turn_key_until(lambda: cab.mode() == cab.profile.row("advertise"), "the attract wait")
            cab.insert(1000)
            phases = card_phases(cab, title) if title in CARD_TITLES else slot_phases(cab, title)
            for _ in range(rounds):
                for _, phase in phases:
                    phase()
            cab.stop()
            for line in open(stats).read().splitlines():
                kind, _, rest = line.partition(" ")
                if kind in PLAY_KINDS and rest.startswith("fps ") and not rest.startswith("fps 0.00 "):
                    print("%s %s" % (title, line), flush=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--seconds", type=float, default=25.0)
    ap.add_argument("--title", type=int)
    ap.add_argument("--cpus")
    ap.add_argument("--backend", choices=("gl", "null"), default="gl")
    ap.add_argument("--allocations", action="store_true")
    ap.add_argument("--titles", default="zephyr,nocturne,mosaicdepico")
    ap.add_argument("--stacks", help="with --allocations: write a stack of each counted allocation here")
    ap.add_argument("--play", action="store_true")
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    data = os.path.join(root, "Data")
    build = os.path.abspath(args.build)
    if args.play:
        play_rates(build, data, args.titles.split(","), args.rounds, args.cpus)
        return 0
    if args.allocations:
        allocations(build, data, args.titles.split(","), args.stacks and os.path.abspath(args.stacks))
        return 0
    game = os.path.join(build, "app", "medalslots", "medalslots")
    ioboard = os.path.join(build, "sim", "ioboard", "ioboard_sim")
    print(run(game, ioboard, data, args.seconds, {"MS_D3D9_BACKEND": args.backend}, title=args.title, cpus=args.cpus),
          end="")
    return 0


if __name__ == "__main__":
    sys.exit(main())
