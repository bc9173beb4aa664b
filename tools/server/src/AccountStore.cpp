#include "AccountStore.h"

namespace server {

// In-process stores pay nothing per query, so the leaders are the rankings' first lines.
std::optional<std::vector<EventLeaders>> AccountStore::leaders(int events, int pointsAbove,
                                                               int roundsAbove) {
    std::vector<EventLeaders> found;
    for (int code = 1; code <= events; ++code) {
        const auto points = ranking(code, RankingKind::Points, pointsAbove, 1);
        const auto rounds = ranking(code, RankingKind::Rounds, roundsAbove, 1);
        if (!points || !rounds) return std::nullopt;
        EventLeaders leader;
        if (!points->empty()) leader.points = points->front();
        if (!rounds->empty()) leader.rounds = rounds->front();
        found.push_back(std::move(leader));
    }
    return found;
}

}  // namespace server
