/*
 * Turns an event code from 1 to 6 into a newly made bot the caller owns, or null for another code.
 */
#include "BotTable.h"

namespace desktop::autoplay {

std::unique_ptr<EventBot> makeEventBot(int event) {
    // By event code, 1..6.
    static constexpr std::unique_ptr<EventBot> (*kMakers[])() = {
        makeGoalKickBot, makeCanKnockDownBot, makeBasketballBot,
        makeGolfBot,     makeShootingBot,     makeHeadingBot};
    if (event < 1 || event > int(std::size(kMakers))) return nullptr;
    return kMakers[event - 1]();
}

}  // namespace desktop::autoplay
