#!/usr/bin/env bash
# Builds the game and plays it. Extra arguments go to the game (for example --size 1920x1080).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/ensure-deps.sh
./scripts/build.sh build -DTW_BUILD_BENCH=OFF

# The reference server on a free loopback port, stopped when this script ends however it ends.
server=build/tools/server/tumblewick-server
if [ -x "$server" ]; then
  run_data=build/run-data
  mkdir -p "$run_data/server"
  # The server credits only purchases signed by the store it is told to trust: the game's
  # simulated store, whose key pair lives in the game's data folder.
  store_args=()
  if store_key=$(build/platform/desktop/tumblewick --print-store-key "$@"); then
    store_args=(--store-public-key "$store_key")
  fi
  "$server" --port 0 --data-dir "$run_data/server" "${store_args[@]}" \
    >"$run_data/server.out" 2>"$run_data/server.log" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
  line=
  for _ in $(seq 100); do
    line=$(head -n 1 "$run_data/server.out")
    [ -n "$line" ] || ! kill -0 "$server_pid" 2>/dev/null && break
    sleep 0.1
  done
  case $line in
    "listening on 127.0.0.1:"*)
      export TW_SERVER_URL="http://127.0.0.1:${line##*:}"
      echo "Game server at $TW_SERVER_URL (log: $run_data/server.log)" ;;
    *) echo "The game server did not start; see $run_data/server.log" >&2 ;;
  esac
fi

# The desktop program: a window when there is a display (or under Xvfb with TW_XVFB=1), otherwise
# a headless picture of the start scene. No exec: the server above is stopped when this ends.
game=build/platform/desktop/tumblewick
if [ -x "$game" ]; then
  # The whole game from the start scene, against the server started above when it runs.
  game_args=()
  if [ -n "${TW_SERVER_URL:-}" ]; then game_args+=(--server "$TW_SERVER_URL"); fi
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$game" "${game_args[@]}" "$@"
  elif [ "${TW_XVFB:-0}" = 1 ]; then
    # Nothing of an Xvfb window reaches the screen: say how to look at it and how to stop it.
    echo "Playing in an invisible Xvfb window: F12 screenshots go to the data folder" \
      "(${XDG_DATA_HOME:-$HOME/.local/share}/tumblewick unless --data-dir); Ctrl+C stops it."
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${game_args[@]}" "$@"
  else
    shot=build/game-screenshot.png
    "$game" --headless --frames 90 --screenshot "$shot" "${game_args[@]}" "$@"
    echo "No display: the start scene was rendered headless to $shot"
  fi
fi
