/*
 * Holds one process-wide pointer; replacing it does not delete the old object.
 */
#include "framework/EventServices.h"

namespace {
EventServices* installed = nullptr;
}

void SetEventServices(EventServices* services) {
    installed = services;
}
EventServices* GetEventServices() {
    return installed;
}
