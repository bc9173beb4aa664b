#!/usr/bin/env python3
"""Measures how far a good player gets in every event: the autoplay bot plays 20 stage games per
event (seeds 1..20, each from a fresh start) and the table of rounds reached, where the games
end and the seconds each round takes is written as Markdown; then 20 games per event as one
career (the coins, items and records of each game carried into the next, items bought in the
menu and used in play) and three ranking games.

    bench/balance.py build/platform/desktop/tumblewick build/assets docs/balance.md [seeds]
"""

import collections
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

EVENTS = {1: "Goal kick", 2: "Can knock-down", 3: "Basketball", 4: "Golf", 5: "Shooting",
          6: "Heading"}
LAST_ROUND = 15


def play(program, assets, event, seeds, mode="stage", career=False):
    with tempfile.TemporaryDirectory(prefix="tw-balance-") as data:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        out = subprocess.run(
            [program, "--headless", "--data-dir", data, "--asset-dir", assets, "--event",
             str(event), "--autoplay", "--start", mode, "--seed", "1", "--games", str(seeds)] +
            (["--career"] if career else []),
            env=env, check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def median(values):
    return statistics.median(values) if values else 0


def event_rows(event, games):
    rounds = [g["round"] for g in games]
    cleared = sum(g["reason"] == "cleared" for g in games)
    ends = collections.Counter(
        "cleared" if g["reason"] == "cleared" else f'{g["round"]} ({g["reason"]})' for g in games)
    per_round = collections.defaultdict(list)
    for g in games:
        # The round a game ended in is cut short by its end; only the rounds it cleared count.
        played = g["round_seconds"] if g["reason"] == "cleared" else g["round_seconds"][:-1]
        for number, seconds in enumerate(played, start=1):
            per_round[number].append(seconds)
    summary = (f'| {EVENTS[event]} | {median(rounds):g} | {max(rounds)} | {min(rounds)} | '
               f'{cleared}/{len(games)} | {sum(g["continues"] for g in games)} | '
               f'{median([g["points"] for g in games]):g} |')
    ending = ", ".join(f"{where}: {count}" for where, count in sorted(
        ends.items(), key=lambda item: (-item[1], item[0])))
    seconds = " ".join(f"{median(per_round[r]):.0f}" if per_round[r] else "-"
                       for r in range(1, LAST_ROUND + 1))
    return summary, f"| {EVENTS[event]} | {ending} |", f"| {EVENTS[event]} | {seconds} |"


def career_row(event, games):
    rounds = [g["round"] for g in games]
    cleared = [n for n, g in enumerate(games, start=1) if g["reason"] == "cleared"]
    bought = [sum(g["items_bought"][k] for g in games) for k in range(5)]
    used = [sum(g["items_used"][k] for g in games) for k in range(5)]
    return (f'| {EVENTS[event]} | {median(rounds):g} | {max(rounds)} | {min(rounds)} | '
            f'{len(cleared)}/{len(games)} | {cleared[0] if cleared else "-"} | '
            f'{sum(g["continues"] for g in games)} | {" ".join(map(str, bought))} | '
            f'{" ".join(map(str, used))} | {games[-1]["purse"]} |')


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    program, assets, target = sys.argv[1:4]
    seeds = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        results = dict(zip(EVENTS, pool.map(lambda e: play(program, assets, e, seeds), EVENTS)))
        careers = dict(zip(EVENTS, pool.map(
            lambda e: play(program, assets, e, seeds, career=True), EVENTS)))
        ranking = dict(zip(EVENTS, pool.map(lambda e: play(program, assets, e, 3, "ranking"),
                                            EVENTS)))
    rows = [event_rows(event, results[event]) for event in EVENTS]
    lines = [
        "# Balance: how far the autoplay bot gets",
        "",
        f"Produced by `bench/balance.py build/platform/desktop/tumblewick build/assets "
        f"docs/balance.md`: the bot of each event plays {seeds} stage games (seeds 1..{seeds}, "
        "each from a fresh start with no coins or items saved, so continues are bought with the "
        "game's own coins) looking only at what a dump shows and touching as a player does.",
        "",
        "## Rounds reached",
        "",
        "| Event | median | best | worst | cleared all 15 | continues bought | median points |",
        "|---|---|---|---|---|---|---|",
        *[r[0] for r in rows],
        "",
        "## Where games end (round and cause: games)",
        "",
        "| Event | ends |",
        "|---|---|",
        *[r[1] for r in rows],
        "",
        "## Median game seconds per cleared round (rounds 1..15)",
        "",
        "| Event | seconds |",
        "|---|---|",
        *[r[2] for r in rows],
        "",
        "## A career (the same seeds as one player's games, one after another)",
        "",
        "Each game starts from what the games before it saved: coins, items and records. The "
        "bot buys its event's items in the pre-game menu while the coins cover them and uses "
        "them in play when a round's balls might not make its target (at most three a round).",
        "",
        "| Event | median | best | worst | cleared all 15 | first game to clear | continues "
        "bought | items bought (kinds 1-5) | items used (kinds 1-5) | coins before the last game |",
        "|---|---|---|---|---|---|---|---|---|---|",
        *[career_row(event, careers[event]) for event in EVENTS],
        "",
        "## A minute's ranking game (seeds 1..3: points)",
        "",
        "| Event | points |",
        "|---|---|",
        *[f'| {EVENTS[e]} | {" ".join(str(g["points"]) for g in ranking[e])} |' for e in EVENTS],
        "",
    ]
    with open(target, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    for event in EVENTS:
        for game in results[event]:
            print(json.dumps(game))


if __name__ == "__main__":
    main()
