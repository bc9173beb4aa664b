#pragma once
// The goal kick's values table: every number the shared framework plays it by.

#include "framework/EventValues.h"

/// The framework values of the goal kick (event 1).
[[nodiscard]] const EventValues& GoalKickValues();
