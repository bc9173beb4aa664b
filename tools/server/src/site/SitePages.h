#pragma once
// The site's pages as HTML text, from what the store read: the events with their leaders, one
// event's two top-100 tables, one player's records, and a short message page for the rest.
// Every value goes through EscapeHtml; the pages need no script and carry their style inline.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AccountStore.h"
#include "site/SiteLanguage.h"

namespace server::site {

/// One event's rankings: best ranking-mode points, and best stage rounds as stored (the round
/// reached; the page shows the rounds cleared, as the game's menu does).
struct EventBoard {
    int eventCode = 0;
    std::vector<RankedRecord> points;
    std::vector<RankedRecord> rounds;
};

std::string IndexPage(const SiteTexts& texts, const std::vector<EventBoard>& leaders);
std::string EventPage(const SiteTexts& texts, const EventBoard& board);
std::string PlayerPage(const SiteTexts& texts, std::string_view nickname,
                       const std::vector<Record>& records);
std::string MessagePage(const SiteTexts& texts, std::string_view title, std::string_view message);

/// Rank of each line of a list sorted highest first: equal values share a rank and the next
/// value's rank counts every line above it (1, 2, 2, 4).
std::vector<int> CompetitionRanks(const std::vector<RankedRecord>& lines);

/// The stage record as a page shows it: the rounds cleared, and the all-clear mark after round
/// 15.
std::string RoundsText(const SiteTexts& texts, int roundReached);

}  // namespace server::site
