#!/usr/bin/env python3
"""Records a heading stage game the way a player plays it, for the replay bench.

Drives the headless program over a pipe: closes the round box and the "NetWork error" notice
with their buttons; every few frames reads the ball and the cat from a dump, works out where the
ball comes down on the head (the pull guessed from how the ball's speed changed since the last
look, so the wind counts) and slides the finger there, meeting the ball a little on the side that
sends it back towards the middle. Once the run reaches the round's target it walks away and lets
the ball drop, which clears the round at the next clock tick, so one minute of play crosses
several rounds and grounds. Every command that moves the game on is written to the output file
as the script line the program was sent, so replaying the file without the dumps plays the same
game for the same seed.

    bench/plays/record_heading.py build/platform/desktop/tumblewick build/assets \
        bench/plays/heading-stage.jsonl
"""

import math
import sys

from headless_game import HeadlessGame

W, H = 1280, 720
POINTS_PER_METRE = 32
GAME_FRAMES = 60 * 60  # one minute of play at 60 frames a second
FRAMES_PER_LOOK = 3
FINGER_Y = 200
FINGER_ID = 1
LONGEST_MOVE = 60  # points per look: a quick slide, well inside a fifth of the window
HEAD_ABOVE_CENTRE = 88 + 25  # the head's top over the cat's centre, plus the ball's radius
AIM_OFF_APEX = 18
TARGETS = [5] + [10] * 14
BOX_BUTTONS = {3: "Messagebox/type1/yeson.png", 4: "Messagebox/type4/yeson.png"}


def body(dump, prefix):
    for b in dump["bodies"]:
        if isinstance(b.get("picture"), str) and b["picture"].startswith(prefix):
            return b
    return None


def open_box(dump):
    return next((box["type"] for box in dump["boxes"]
                 if box["open"] and box["type"] in BOX_BUTTONS), None)


class Finger:
    def __init__(self):
        self.x = W / 2
        self.down = False
        self.last = None  # (time, vx, vy) of the previous look at the ball in flight
        self.pull = (0.0, -30.0 * POINTS_PER_METRE)

    def landing(self, dump, ball, cat):
        t = dump["time"]
        x, y = ball["at"]
        vx = ball["velocity"][0] * POINTS_PER_METRE
        vy = ball["velocity"][1] * POINTS_PER_METRE
        # A bounce between two looks shows a jump upwards, which says nothing about the pull.
        if self.last and t > self.last[0] and vy <= self.last[2]:
            dt = t - self.last[0]
            self.pull = ((vx - self.last[1]) / dt, min((vy - self.last[2]) / dt, -100.0))
        self.last = (t, vx, vy)
        ax, ay = self.pull
        c = y - (cat["at"][1] + HEAD_ABOVE_CENTRE)
        disc = max(vy * vy - 2 * ay * c, 0.0)
        s = max((-vy - math.sqrt(disc)) / ay, 0.0)
        return min(max(x + vx * s + 0.5 * ax * s * s, 80.0), W - 80.0)

    def lines_to(self, cat_x, target):
        lines = []
        if not self.down:
            self.x = cat_x
            lines.append({"down": [self.x, FINGER_Y], "id": FINGER_ID})
            self.down = True
        self.x += max(-LONGEST_MOVE, min(LONGEST_MOVE, target - cat_x))
        lines.append({"move": [self.x, FINGER_Y], "id": FINGER_ID})
        return lines


def aim(landing, keep_up):
    if not keep_up:
        return landing + 300 if landing < W / 2 else landing - 300
    return landing - AIM_OFF_APEX if landing < W / 2 else landing + AIM_OFF_APEX


def main(program, assets, out_file):
    game = HeadlessGame(program, assets, event=6)
    finger = Finger()
    state = game.dump()
    while state["frame"] < GAME_FRAMES:
        event = state["event"]
        box = open_box(state)
        ball = body(state, "Image/Soccer/soccerball")
        cat = body(state, "Image/Soccer/720/motion")
        if box:
            game.play({"press": BOX_BUTTONS[box]})
        elif ball and cat and event["m_bPlaying"]:
            round_no = event["m_iRound"]
            keep_up = event["m_iPoint"] < TARGETS[min(round_no, 15) - 1]
            target = aim(finger.landing(state, ball, cat), keep_up)
            for line in finger.lines_to(cat["at"][0], target):
                game.play(line)
            game.play({"frames": FRAMES_PER_LOOK})
        else:
            game.play({"frames": FRAMES_PER_LOOK})
        state = game.dump()
    game.save(out_file, state)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
