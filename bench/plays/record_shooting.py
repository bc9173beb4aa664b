#!/usr/bin/env python3
"""Records a shooting stage game the way a player plays it, for the replay bench.

The game is the one the shooting end-to-end test plays with seed 11: its bot reads each dump,
taps where a bullet will meet a target leading it along its arc (a bonus target first), clears
rounds 1 and 2, lets round 3 run out and declines the continue. With TW_SHOOTING_PLAY set the test
appends every line that moves the game on (taps, waits, frames, presses) as it sent it, so
replaying the file without the dumps plays the same game for the same seed. Runs of frame lines
between two taps are written as one line of their sum: the same frames, fewer lines.

    bench/plays/record_shooting.py build/tests/e2e/e2e_tests bench/plays/shooting-stage.jsonl
"""

import json
import os
import subprocess
import sys
import tempfile

TEST = "ShootingPlayTest.LedTapsClearTwoRoundsThenTheGameEndsOnTheResultPanel"


def main(e2e_tests, out_file):
    with tempfile.TemporaryDirectory() as scratch:
        play = os.path.join(scratch, "play.jsonl")
        env = dict(os.environ, TW_SHOOTING_PLAY=play, SDL_VIDEODRIVER="dummy",
                   SDL_AUDIODRIVER="dummy")
        run = subprocess.run([e2e_tests, f"--gtest_filter={TEST}"], env=env)
        if run.returncode != 0 or not os.path.exists(play):
            sys.exit("the end-to-end game failed; nothing recorded")
        with open(play) as recorded:
            lines = joined_frames([json.loads(line) for line in recorded])
        with open(out_file, "w") as out:
            for line in lines:
                out.write(json.dumps(line) + "\n")
        print(f"{len(lines)} lines recorded", file=sys.stderr)


def joined_frames(lines):
    joined = []
    for line in lines:
        if "frames" in line and joined and "frames" in joined[-1]:
            joined[-1] = {"frames": joined[-1]["frames"] + line["frames"]}
        else:
            joined.append(line)
    return joined


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
