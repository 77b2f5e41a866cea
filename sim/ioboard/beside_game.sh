#!/usr/bin/env bash
# beside_game.sh GAME BOARD [game arguments]: the simulated I/O board on a pseudo-terminal with this
# terminal as its console, and the game beside it on that link (MS_COM1). When the console ends ("quit"
# or Ctrl-D) the game is asked to stop (SIGTERM) and, should it not have ended within
# MS_GAME_STOP_SECONDS (10), killed; when the game ends first (its window closed), the board is stopped.
# Either way this returns once both are gone, with the game's status.
set -uo pipefail
game=$1
board=$2
shift 2
grace=${MS_GAME_STOP_SECONDS:-10}
link=$(mktemp -u "${TMPDIR:-/tmp}/medalslots-io.XXXXXX")
# A background job's standard input would be /dev/null: the board reads the terminal through fd 3.
exec 3<&0
"$board" --link "$link" <&3 &
board_pid=$!
exec 3<&-
(
    while [[ ! -e $link ]]; do
        kill -0 "$board_pid" 2>/dev/null || exit 0
        sleep 0.05
    done
    MS_COM1=$link exec "$game" "$@"
) </dev/null &
game_pid=$!

stop_game() {
    kill -TERM "$game_pid" 2>/dev/null || return 0
    local waited=0
    while kill -0 "$game_pid" 2>/dev/null && ((waited < grace * 20)); do
        sleep 0.05
        waited=$((waited + 1))
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        echo "beside_game: the game did not stop within ${grace} s of the board's end; killing it" >&2
        kill -KILL "$game_pid" 2>/dev/null || true
    fi
}
trap 'kill -TERM "$board_pid" 2>/dev/null; stop_game' INT TERM HUP

# Whichever ends first ends the other.
ended=
while [[ -z $ended ]]; do
    wait -n -p ended "$board_pid" "$game_pid"
    status=$?
done
if [[ $ended == "$game_pid" ]]; then
    kill -TERM "$board_pid" 2>/dev/null
    wait "$board_pid" 2>/dev/null
    exit "$status"
fi
stop_game
wait "$game_pid" 2>/dev/null
exit $?
