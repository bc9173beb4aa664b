#pragma once
// The heading event's values table: every number the shared framework plays it by.

#include "framework/EventValues.h"

/// The framework values of heading (event 6).
[[nodiscard]] const EventValues& HeadingValues();
