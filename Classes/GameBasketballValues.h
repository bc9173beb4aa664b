#pragma once
// The basketball event's values table: every number the shared framework plays it by.

#include "framework/EventValues.h"

/// The framework values of basketball (event 3).
[[nodiscard]] const EventValues& BasketballValues();
