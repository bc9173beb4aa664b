#pragma once
// The bot of each event, made by its own file.

#include <memory>

#include "desktop/autoplay/EventBot.h"

namespace desktop::autoplay {

std::unique_ptr<EventBot> makeGoalKickBot();
std::unique_ptr<EventBot> makeCanKnockDownBot();
std::unique_ptr<EventBot> makeBasketballBot();
std::unique_ptr<EventBot> makeGolfBot();
std::unique_ptr<EventBot> makeShootingBot();
std::unique_ptr<EventBot> makeHeadingBot();

}  // namespace desktop::autoplay
