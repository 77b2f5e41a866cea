#!/bin/sh
# Runs the dieharder battery on the game generator's raw output (not part of CI).
#   bench/rng/dieharder.sh BUILD_DIR [SEED] [dieharder options, default -a]
# Needs the Debian package dieharder and the rand_stream target built.
set -eu
build=${1:?usage: dieharder.sh BUILD_DIR [SEED] [dieharder options]}
seed=${2:-5489}
shift; [ $# -gt 0 ] && shift
stream="$build/bench/rng/rand_stream"
[ -x "$stream" ] || { echo "build the rand_stream target first" >&2; exit 1; }
command -v dieharder >/dev/null || { echo "apt-get install dieharder" >&2; exit 1; }
# Generator 200 reads raw 32-bit words from stdin.
if [ $# -eq 0 ]; then set -- -a; fi
"$stream" "$seed" | dieharder -g 200 "$@"
