#!/usr/bin/env python3
"""Two runs of one test program at once on one build tree, under one MB_IPC_SCOPE given by the
caller: each run writes under a folder of its own and makes its own scope beneath the given one,
so both pass. The rows are the tests that once wrote fixed names or shared the given scope."""
import argparse
import os
import subprocess
import sys
import tempfile


def run_pair(program, gtest_filter, scope, repeat):
    env = dict(os.environ, MB_IPC_SCOPE=scope, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    argv = [program, "--gtest_filter=" + gtest_filter, "--gtest_repeat=%d" % repeat]
    logs = [tempfile.TemporaryFile() for _ in range(2)]
    runs = [subprocess.Popen(argv, cwd=os.path.dirname(program), env=env, stdout=log, stderr=subprocess.STDOUT)
            for log in logs]
    failed = []
    for run, log in zip(runs, logs):
        code = run.wait(timeout=900)
        if code != 0:
            log.seek(0)
            failed.append((code, log.read().decode(errors="replace")[-4000:]))
    return failed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True, help="the build tree")
    args = ap.parse_args()
    rows = [
        ("app/cabinet/cabinet_tests", "SystemContextServices.KeyFileOnTheSaveStorageWritesTheSramDumpAndMeterLog:FileAccess.*", 3),
        ("src/objects/objects_tests", "ObjectStreamTest.IndependentCheckerReadsWhatStoreWrites:ObjectStreamTest.SerializerHandlersByExtension:*Stream*", 3),
        ("compat/win32/win32_tests", "Win32Profile.*", 5),
        ("app/framework/framework_tests", "ErrorStringTable.*", 3),
        ("compat/dshow/dshow_tests", "DShowGraph.*", 2),
        ("src/shm/shm_tests", "ShmTest.*", 2),
        ("vaultlink/vaultlink_tests", "RelayProcessTest.StopSignalEndsTheRelayAndTakesTheBlockWithIt", 1),
        ("app/medalbank/medalbank_tests", "ConnectionTest.*:LinkEndToEndTest.DepositAndPayMoveCreditAndBankOnce", 1),
        # Its first run in a fresh process: the game started again after the cut must link again.
        ("app/medalbank/medalbank_tests", "ManagerEndToEndTest.PowerCutBetweenRequestAndAnswer", 1),
    ]
    scope = "twoatonce%d-" % os.getpid()
    bad = 0
    for path, gtest_filter, repeat in rows:
        program = os.path.join(os.path.abspath(args.build), path)
        failed = run_pair(program, gtest_filter, scope, repeat)
        print("%s %s: %s" % (os.path.basename(program), gtest_filter, "both passed" if not failed else "FAILED"),
              flush=True)
        for code, tail in failed:
            bad += 1
            print("exit %d:\n%s" % (code, tail), flush=True)
    # Nothing is left under the given scope: each run made and removed its own beneath it.
    left = [n for n in os.listdir("/dev/shm") if n.startswith(scope)] if os.path.isdir("/dev/shm") else []
    for name in left:
        try:
            os.remove(os.path.join("/dev/shm", name))
        except OSError:
            pass
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
