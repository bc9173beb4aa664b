#!/usr/bin/env python3
"""Records a goal-kick stage game the way a player plays it, for the replay bench.

Drives the headless program over a pipe: closes each round box with its yes button, and swipes
from the kicker towards where the sliding goal will be whenever a ball waits at the kicker's
feet (the aim of the goal-kick end-to-end bot), otherwise lets five frames pass. Every command
that moves the game on is written to the output file as the script line the program was sent,
so replaying the file without the dumps plays the same game for the same seed.

    bench/plays/record_goal_kick.py build/platform/desktop/tumblewick build/assets \
        bench/plays/goal_kick-stage.jsonl
"""

import math
import sys

from headless_game import HeadlessGame

W, H = 1280, 720
POINTS_PER_METRE = 32
BALL_SPEED = 1600  # points per second of the swipe below
SWIPE_LENGTH = 600
SWIPE_SECONDS = 0.4
GAME_FRAMES = 60 * 60  # one minute of play at 60 frames a second
ROUND_BOX_YES = "Messagebox/type4/yeson.png"
GOAL = "Image/goalpost/720/goalpost-1.png"


def body(dump, picture):
    return next((b for b in dump["bodies"] if b.get("picture") == picture), None)


def ball_at_kicker(dump):
    for picture in ("Image/soccerball.png", "Image/soccerball-1.png"):
        for b in dump["bodies"]:
            if b.get("picture") == picture and b["at"][0] > 0.8 * W:
                return b
    return None


def aimed_swipe(ball, goal):
    bx, by = ball["at"]
    gx, gy = goal["at"]
    gvy = goal["velocity"][1] * POINTS_PER_METRE
    flight = (bx - gx) / BALL_SPEED * 1.45
    ty = min(max(gy + gvy * flight, 100.0), 560.0)
    dx, dy = gx + 20 - bx, ty - by
    n = math.hypot(dx, dy)
    kx, ky = 0.9 * W, 0.5 * H
    return {"swipe": {"from": [kx, ky],
                      "to": [kx + dx / n * SWIPE_LENGTH, ky + dy / n * SWIPE_LENGTH],
                      "seconds": SWIPE_SECONDS}}


def round_box_open(dump):
    return any(box["type"] == 4 and box["open"] for box in dump["boxes"])


def main(program, assets, out_file):
    game = HeadlessGame(program, assets, event=1)
    state = game.dump()
    while state["frame"] < GAME_FRAMES:
        event = state["event"]
        ball, goal = ball_at_kicker(state), body(state, GOAL)
        if round_box_open(state) and not event["m_bPlaying"]:
            game.play({"press": ROUND_BOX_YES})
        elif event["m_iShotState"] == 1 and ball and goal and event["m_iBall"] > 0:
            game.play(aimed_swipe(ball, goal))
        else:
            game.play({"frames": 5})
        state = game.dump()
    game.save(out_file, state)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
