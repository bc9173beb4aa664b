#pragma once
// The can knock-down's values table: every number the shared framework plays it by.

#include "framework/EventValues.h"

/// The framework values of the can knock-down (event 2).
[[nodiscard]] const EventValues& BaseballValues();
