#include "GameWatch.h"

#include <algorithm>

#include "Looks.h"

namespace desktop::autoplay {

std::optional<std::string> GameWatch::look(const Dump& dump) {
    time_ = dump["time"].get<double>();
    if (!dump["event"].is_object()) return "stalled";
    const int round = counter(dump, "m_iRound");
    const int points = counter(dump, "m_iPoint");
    if (round > round_) {
        round_ = round;
        roundStart_[round] = time_;
        startPoints_[round] = points;
    }
    int& best = bestPoints_[round];
    best = std::max(best, points);
    coins_ = std::max(coins_, counter(dump, "m_iEarnCoin"));
    if (!ranking_ && round_ > kLastRound) return "cleared";
    if (untilRound_ > 0 && round_ >= untilRound_) return "round reached";
    if (time_ > kLongestGame) return "game-time limit";
    bool boxOpen = false;
    for (const Dump& box : dump["boxes"]) boxOpen = boxOpen || box["open"] == true;
    const bool playing = counter(dump, "m_bPlaying");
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
    // A ball-limited round ends with its last ball; a clock that ran out leaves balls over.
    return counter(dump, "m_iBall") <= 0 ? "out of balls" : "out of time";
}

GameReport GameWatch::report(GameReport base) const {
    // A ranking game has no stage rounds to reach.
    base.round = ranking_ ? 0 : std::min(round_, kLastRound);
    // Points either build up over the rounds or start again at each: what a round added is its
    // best over what it started with.
    int total = 0;
    for (const auto& [round, best] : bestPoints_) {
        const auto start = startPoints_.find(round);
        total += best - (start == startPoints_.end() ? 0 : std::min(start->second, best));
    }
    base.points = total;
    base.coins = coins_;
    base.seconds = time_;
    base.continues = continues_;
    for (auto it = roundStart_.begin(); it != roundStart_.end() && it->first <= kLastRound; ++it) {
        const auto next = std::next(it);
        base.roundSeconds.push_back((next == roundStart_.end() ? time_ : next->second) -
                                    it->second);
    }
    return base;
}

}  // namespace desktop::autoplay
