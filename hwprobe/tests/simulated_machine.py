#!/usr/bin/env python3
"""hwprobe as run by hand on this machine: pfprovision sets up a simulated arcade PC's
images, pfplatformd serves its platform services, and the real hwprobe binary checks a
requirements file against them through MS_PF_SIM."""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--hwprobe", required=True)
    ap.add_argument("--provision", required=True)
    ap.add_argument("--platformd", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="hwprobe_sim_")
    space = "hwsim%d" % os.getpid()
    pfd = None
    try:
        images = os.path.join(work, "pc")
        env = dict(os.environ, MS_IPC_NAMESPACE=space, MS_PF_SIM=images, MS_PF_SIM_BOARD="1")
        subprocess.run([args.provision, images, "1", "1"], env=env, check=True, timeout=30)
        log = open(os.path.join(work, "pfplatformd.log"), "w+")
        pfd = subprocess.Popen([args.platformd, "--free-ports"], stdout=log, stderr=subprocess.STDOUT)
        end = time.monotonic() + 30
        offset = None
        while offset is None and time.monotonic() < end:
            log.seek(0)
            m = re.search(r"port offset (-?\d+)", log.read())
            offset = m.group(1) if m else None
            time.sleep(0.02)
        assert offset is not None, "pfplatformd did not start"
        env["MS_PCP_PORT_OFFSET"] = offset
        ini = os.path.join(work, "req.ini")
        with open(ini, "w") as f:
            # The simulated installer reports 512 MiB of app_data.
            f.write("[System]\nboard-type=OSPREY_RICOH\n[Hardware]\nsram-size=1\nappdata-size=512\n")

        def probe(board):
            r = subprocess.run([args.hwprobe, ini], env=dict(env, MS_PF_SIM_BOARD=board), capture_output=True,
                               text=True, timeout=60)
            return r.returncode, r.stdout.split("\n", 2)[2]  # after the version banner

        assert probe("1") == (0, ""), probe("1")
        assert probe("0") == (1, "0901,Wrong Platform\n"), probe("0")

        # Runs that end without a requirement line say why on stderr.
        def bare(path, run_env):
            r = subprocess.run([args.hwprobe, path], env=run_env, capture_output=True, text=True, timeout=60)
            return r.returncode, r.stderr

        missing = os.path.join(work, "none.ini")
        rc, err = bare(missing, env)
        assert rc == 255 and err == "hwprobe: %s: No such file or directory\n" % missing, (rc, err)
        garbage = os.path.join(work, "garbage.ini")
        with open(garbage, "w") as f:
            f.write("this is not\nan ini file\n")
        rc, err = bare(garbage, env)
        assert rc == 1 and "has no [System], [OS] or [Hardware] section" in err, (rc, err)
        no_platform = {k: v for k, v in env.items() if not k.startswith("MS_PF_SIM")}
        rc, err = bare(ini, no_platform)
        assert rc == 1 and "the platform's services did not start: pfSramInit returned" in err, (rc, err)
        print("hwprobe: requirements checked on the simulated machine")
        return 0
    finally:
        if pfd is not None:
            pfd.terminate()
            pfd.wait(10)
        for name in glob.glob("/dev/shm/%s-*" % space):
            os.remove(name)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
