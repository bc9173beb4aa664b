#pragma once
// Which lobby buttons the best stage rounds open, and what a locked one says when touched.

#include <span>

#include "GameViewLayout.h"
#include "shared/Globals.h"

struct UnlockRule {
    LobbyButton button;
    int firstEvent, lastEvent;  ///< every best round of these event codes must be above `above`
    int above;
    const char* lockedMessage;  ///< null: touching it locked says nothing
    const char* lockedMessageKr;
};

/// The buttons that start locked, in the order their locked messages are looked up.
std::span<const UnlockRule> UnlockRules();

/// Whether `rule` is met by the best rounds (entry n-1 for event code n).
bool IsUnlocked(const UnlockRule& rule, std::span<const int, kRecordSlotCount> bestRounds);
