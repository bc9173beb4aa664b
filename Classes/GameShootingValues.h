#pragma once
// The shooting event's values table: every number the shared framework plays it by.

#include "framework/EventValues.h"

/// The framework values of shooting (event 5).
[[nodiscard]] const EventValues& ShootingValues();
