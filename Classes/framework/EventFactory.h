#pragma once
// Moved to the registry above the framework; this name stays only until the last includer
// (the desktop start-up) names "EventRegistry.h" itself.
#include "EventRegistry.h"
