#pragma once
// The game in a window: SDL video and audio, the first scene, the loop.

#include "CommandLine.h"

namespace host {

/// Runs until the window closes or the game ends; returns the process exit code.
int runWindow(const Options& given);

}  // namespace host
