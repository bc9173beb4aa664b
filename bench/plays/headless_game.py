"""The headless program driven over a pipe, for the recorders beside this file.

A recorder reads the game's state with dump() and moves it on with play(); every line given to
play() is kept, and save() writes them as the script the replay bench runs.
"""

import json
import subprocess
import sys
import tempfile


class HeadlessGame:
    def __init__(self, program, assets, event, seed=7):
        self._data = tempfile.TemporaryDirectory()
        self._game = subprocess.Popen(
            [program, "--headless", "--data-dir", self._data.name, "--asset-dir", assets,
             "--event", str(event), "--start", "stage", "--seed", str(seed), "--scenario", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.recorded = []

    def _send(self, line):
        self._game.stdin.write(json.dumps(line) + "\n")
        self._game.stdin.flush()

    def dump(self):
        self._send({"dump": "state"})
        return json.loads(self._game.stdout.readline())

    def play(self, line):
        self.recorded.append(line)
        self._send(line)

    def save(self, out_file, state):
        """Ends the program, writes the recorded lines and reports where the game got to."""
        self._game.stdin.close()
        self._game.wait()
        self._data.cleanup()
        with open(out_file, "w") as out:
            for line in self.recorded:
                out.write(json.dumps(line) + "\n")
        event = state["event"]
        print(f"{state['frame']} frames, round {event['m_iRound']}, "
              f"{event['m_iPoint']} points, {event['m_iBall']} balls", file=sys.stderr)
