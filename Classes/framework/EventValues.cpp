/*
 * Tests an event's constant table for the values the round flow cannot do without. MissingValue
 * walks a fixed list of named tests and stops at the first that fails, so a table with several
 * gaps reports them one at a time. A test may depend on other values: a swipe or hazard part that
 * is switched off passes without its numbers.
 */
#include "framework/EventValues.h"

namespace {

// Only a null pointer fails; an empty string counts as text. Both languages are needed because
// TextFor picks one with no fallback to the other.
bool HasText(const EventText& text) {
    return text.english && text.korean;
}

// One row per required value: a table missing it would play a round that cannot end, or a
// screen without its labels.
struct Requirement {
    const char* name;
    bool (*present)(const EventValues&);
};

// The order of the rows decides which name is reported when several values are missing. The
// lambdas capture nothing, so they convert to the plain function pointers a constexpr table can
// hold.
constexpr Requirement kRequirements[] = {
    {"eventCode", [](const EventValues& v) { return v.eventCode >= 1; }},
    {"roundTable", [](const EventValues& v) { return v.roundTable || v.roundBalls; }},
    {"roundText",
     [](const EventValues& v) {
         return HasText(v.roundText) || (v.roundTextsEnglish && v.roundTextsKorean);
     }},
    {"howToBoxType", [](const EventValues& v) { return v.howToBoxType > 0; }},
    {"stageSeconds", [](const EventValues& v) { return v.stageSeconds > 0; }},
    {"stageBalls", [](const EventValues& v) { return v.stageBalls > 0 || v.roundBalls; }},
    {"rankingSeconds", [](const EventValues& v) { return v.rankingSeconds > 0; }},
    {"rankingRound", [](const EventValues& v) { return v.rankingRound > 0; }},
    {"rankingBalls", [](const EventValues& v) { return v.rankingBalls > 0; }},
    {"roundClearCoins", [](const EventValues& v) { return v.roundClearCoins != nullptr; }},
    {"rankingLockText", [](const EventValues& v) { return HasText(v.rankingLockText); }},
    {"itemboxTimeRange", [](const EventValues& v) { return v.itemboxTimeRange > 0; }},
    {"itemboxCoinsBase", [](const EventValues& v) { return v.itemboxCoinsBase > 0; }},
    {"hud.labelFontSize", [](const EventValues& v) { return v.hud.labelFontSize > 0; }},
    {"hud.itemCardRow", [](const EventValues& v) { return v.hud.itemCardRow > 0; }},
    {"swipe.liftDivisor",
     [](const EventValues& v) { return !v.swipe.on || v.swipe.liftDivisor > 0; }},
    {"hazards.density",
     [](const EventValues& v) { return v.hazards.chance <= 0 || v.hazards.density > 0; }},
    {"players.frames",
     [](const EventValues& v) {
         // An entry without a framePattern means no player and is passed over, so a default-built
         // array is complete.
         for (const PlayerRun& run : v.players)
             if (run.framePattern && (run.frames <= 0 || !run.picture)) return false;
         return true;
     }},
};

}  // namespace

const char* MissingValue(const EventValues& values) {
    for (const Requirement& requirement : kRequirements)
        if (!requirement.present(values)) return requirement.name;
    return nullptr;
}
