#!/usr/bin/env python3
"""Records a basketball game the way a player plays it, for the replay bench.

Drives the headless program over a pipe: closes each round box with its yes button, and lobs
the ball waiting in the shooter's hands into the rim whenever one is there (the aim of the
basketball end-to-end bot: a 60-degree lob that comes down a ball's radius above the middle of
the rim, where the sliding hoop will be, flicked up and left shorter than a third of the
screen), otherwise lets five frames pass. Every command that moves the game on is written to
the output file as the script line the program was sent, so replaying the file without the
dumps plays the same game for the same seed.

    bench/plays/record_basketball.py build/platform/desktop/tumblewick build/assets \
        ranking bench/plays/basketball-ranking.jsonl
"""

import json
import math
import subprocess
import sys
import tempfile

W, H = 1280, 720
SCALE = min(W / 1280, H / 720)
POINTS_PER_METRE = 32
FRAME = 1 / 60
GRAVITY = 30 * SCALE * POINTS_PER_METRE  # points per second squared
LOB_DEGREES = 60
GAME_FRAMES = 60 * 60  # one minute of play at 60 frames a second
ROUND_BOX_YES = "Messagebox/type4/yeson.png"
HOOP = "Image/Basketball/720/goalpost.png"
BALLS = ("Image/basketball.png", "Image/eventball.png")


def body(dump, picture):
    return next((b for b in dump["bodies"] if b.get("picture") == picture), None)


def ball_in_hands(dump):
    for b in dump["bodies"]:
        if b.get("picture") in BALLS and b["at"][0] > 0.75 * W and abs(b["velocity"][1]) < 0.01:
            return b
    return None


def lob_to(bx, by, rx, ry, angle):
    """Speed (points per second) and flight time of a lob at `angle` from the ball to (rx, ry)."""
    dx, dy = bx - rx, ry - by
    drop = dx * math.tan(angle) - dy
    if dx <= 0 or drop <= 1:
        return None
    c = math.cos(angle)
    speed = math.sqrt(GRAVITY * dx * dx / (2 * c * c * drop))
    return speed, dx / (speed * c)


def aimed_swipe(ball, hoop):
    angle = math.radians(LOB_DEGREES)
    bx, by = ball["at"]
    radius = ball["size"][0] / 2
    hx, hy = hoop["at"]
    hw, hh = hoop["size"]
    hvy = hoop["velocity"][1] * POINTS_PER_METRE
    rx = hx + 0.08 * hw
    hoop_y, lob = hy, None
    for _ in range(4):
        lob = lob_to(bx, by, rx, hoop_y - 0.17 * hh + radius, angle)
        if lob is None:
            return {"frames": 5}
        # Where the hoop will be, folded back at the ends of its slide.
        low, high = hh / 2, 0.9 * H - hh / 2
        y = hy + hvy * (lob[1] + 3 * FRAME)
        if y > high:
            y = 2 * high - y
        if y < low:
            y = 2 * low - y
        hoop_y = min(max(y, low), high)
    # Points per second back into a flick: 50 points per second for each metre per second, times
    # the scale below 1280 points wide and divided by it from 1280 on.
    flick = lob[0] / POINTS_PER_METRE * 50 * (SCALE if W < 1280 else 1 / SCALE)
    frames = math.floor(0.3 * W / flick / FRAME)
    length = flick * frames * FRAME
    return {"swipe": {"from": [bx, by],
                      "to": [bx - length * math.cos(angle), by + length * math.sin(angle)],
                      "seconds": (frames - 1) * FRAME}}


def round_box_open(dump):
    return any(box["type"] == 4 and box["open"] for box in dump["boxes"])


def main(program, assets, mode, out_file):
    with tempfile.TemporaryDirectory() as data:
        game = subprocess.Popen(
            [program, "--headless", "--data-dir", data, "--asset-dir", assets, "--event", "3",
             "--start", mode, "--seed", "7", "--scenario", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

        def send(line):
            game.stdin.write(json.dumps(line) + "\n")
            game.stdin.flush()

        def dump():
            send({"dump": "state"})
            return json.loads(game.stdout.readline())

        recorded = []

        def play(line):
            recorded.append(line)
            send(line)

        state = dump()
        while state["frame"] < GAME_FRAMES and (mode == "stage" or state["event"]["m_bPlaying"]):
            event = state["event"]
            ball, hoop = ball_in_hands(state), body(state, HOOP)
            if round_box_open(state) and not event["m_bPlaying"]:
                play({"press": ROUND_BOX_YES})
            elif event["m_iShotState"] == 1 and ball and hoop and event["m_iBall"] > 0:
                play(aimed_swipe(ball, hoop))
            else:
                play({"frames": 5})
            state = dump()
        game.stdin.close()
        game.wait()
        with open(out_file, "w") as out:
            for line in recorded:
                out.write(json.dumps(line) + "\n")
        event = state["event"]
        print(f"{state['frame']} frames, round {event['m_iRound']}, "
              f"{event['m_iPoint']} points", file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[3] not in ("stage", "ranking"):
        sys.exit(__doc__)
    main(*sys.argv[1:])
