#include "GameWatch.h"

#include <algorithm>

#include "Looks.h"

namespace desktop::autoplay {

std::optional<std::string> GameWatch::look(const Dump& dump) {
    time_ = dump["time"].get<double>();
    if (!dump["event"].is_object()) return "stalled";
    if (const auto globals = dump.find("globals"); !purse_ && globals != dump.end())
        if (globals->is_object()) purse_ = globals->value("g_iGameMoney", 0);
    bool boxOpen = false;
    for (const Dump& box : dump["boxes"]) boxOpen = boxOpen || box["open"] == true;
    const bool playing = counter(dump, "m_bPlaying");
    const int round = counter(dump, "m_iRound");
    const int points = counter(dump, "m_iPoint");
    if (round > round_) {
        round_ = round;
        roundStart_[round] = time_;
        startPoints_[round] = points;
    }
    // The pre-game menu's shopping is not part of the first round.
    begun_ = begun_ || playing || boxOpen;
    if (!begun_) roundStart_[round_] = time_;
    int& best = bestPoints_[round];
    best = std::max(best, points);
    coins_ = std::max(coins_, counter(dump, "m_iEarnCoin"));
    if (!ranking_ && round_ > kLastRound) return "cleared";
    if (untilRound_ > 0 && round_ >= untilRound_) return "round reached";
    if (time_ > kLongestGame) return "game-time limit";
    if (ranking_ && played_ && !playing && !boxOpen) return "out of time";
    played_ = played_ || playing;
    if (playing || boxOpen) {
        stillSince_ = -1;
    } else if (stillSince_ < 0) {
        stillSince_ = time_;
    } else if (time_ - stillSince_ > kLongestStill) {
        return "stalled";
    }
    return std::nullopt;
}

std::optional<std::string> GameWatch::offerAnswered(const Dump& dump, bool taken) {
    if (taken) {
        ++continues_;
        return std::nullopt;
    }
    // A ball-limited round ends with its last ball, a clock that ran out leaves balls over, and
    // a game lost with both left was lost in play (the can knock-down's fallen box).
    if (counter(dump, "m_iBall") <= 0) return "out of balls";
    return counter(dump, "m_iTime") <= 0 ? "out of time" : "lost in play";
}

void GameWatch::itemUsed(int kind) {
    if (kind >= 1 && kind <= int(used_.size())) ++used_[kind - 1];
}

GameReport GameWatch::report(GameReport base) const {
    // A ranking game has no stage rounds to reach.
    base.round = ranking_ ? 0 : std::min(round_, kLastRound);
    // Points either build up over the rounds or start again at each: what a round added is its
    // best over what it started with.
    int total = 0;
    for (const auto& [round, best] : bestPoints_) {
        const auto start = startPoints_.find(round);
        const int added = best - (start == startPoints_.end() ? 0 : std::min(start->second, best));
        total += added;
        if (round >= 1 && round <= kLastRound) base.roundPoints.push_back(added);
    }
    base.points = total;
    base.coins = coins_;
    base.seconds = time_;
    base.continues = continues_;
    base.purse = purse_.value_or(0);
    if (bought_.size() == base.itemsBought.size()) base.itemsBought = bought_;
    base.itemsUsed = used_;
    for (auto it = roundStart_.begin(); it != roundStart_.end() && it->first <= kLastRound; ++it) {
        const auto next = std::next(it);
        base.roundSeconds.push_back((next == roundStart_.end() ? time_ : next->second) -
                                    it->second);
    }
    return base;
}

}  // namespace desktop::autoplay
