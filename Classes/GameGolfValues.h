#pragma once
// The golf event's values table: every number the shared framework plays it by.

#include "framework/EventValues.h"

/// The framework values of golf (event 4).
[[nodiscard]] const EventValues& GolfValues();
