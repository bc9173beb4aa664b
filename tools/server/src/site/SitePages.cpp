/*
 * Builds whole HTML pages as strings from records the caller has already read, with no state kept
 * between calls. The four page functions each assemble a body and hand it to Page, which adds the
 * head, the style and the event navigation. Rankings reach the markup through Table or Leader,
 * which take a formatter so that points and rounds share one layout. Both expect lists sorted
 * highest first, since nothing here sorts. Titles, nicknames and link targets travel as plain text
 * and are escaped where they enter the markup; the other site texts are inserted as they are.
 */
#include "site/SitePages.h"

#include "site/HtmlText.h"
#include "site/SiteStyle.h"

namespace server::site {

namespace {

// Compared with the round reached, not the rounds cleared: reaching 16 means 15 were cleared.
constexpr int kAllClearRound = 16;
constexpr int kPodium = 3;

// Codes start at 1 and the array at 0, so code 6 reads eventNames[5]; 0 or 7 gives "?" instead of
// reading outside the array.
const char* EventName(const SiteTexts& texts, int eventCode) {
    return eventCode >= 1 && eventCode <= kSiteEvents ? texts.eventNames[eventCode - 1] : "?";
}

std::string EventPath(int eventCode) {
    return "/event/" + std::to_string(eventCode);
}

// Takes plain text for both arguments; passing text that is already escaped would escape it twice.
std::string Link(std::string_view href, std::string_view text) {
    return "<a href=\"" + EscapeHtml(href) + "\">" + EscapeHtml(text) + "</a>";
}

// The title must be plain text, while content must be finished markup because it is inserted
// unescaped.
std::string Page(const SiteTexts& texts, std::string_view title, const std::string& content) {
    std::string nav;
    for (int code = 1; code <= kSiteEvents; ++code)
        nav += Link(EventPath(code), EventName(texts, code));
    // The empty data: icon keeps browsers from asking the server for /favicon.ico.
    return std::string("<!DOCTYPE html>\n<html lang=\"") + texts.code +
           "\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<link rel=\"icon\" href=\"data:,\"><title>" +
           EscapeHtml(title) + "</title><style>" + kSiteStyle +
           "</style></head>\n<body><header><h1>" + Link("/", texts.siteTitle) + "</h1><nav>" + nav +
           "</nav></header>\n<main>" + content + "</main></body></html>\n";
}

using ValueText = std::string (*)(const SiteTexts&, int);

// Ignores the texts; the parameter is there so the signature fits ValueText, as RoundsText does.
std::string PointsText(const SiteTexts&, int points) {
    return std::to_string(points);
}

std::string Table(const SiteTexts& texts, const char* heading, const char* valueName,
                  const std::vector<RankedRecord>& lines, ValueText valueText) {
    std::string html = std::string("<section><h3>") + heading + "</h3>";
    // An empty list closes its own section here, so the heading stays and no bare table header
    // appears.
    if (lines.empty()) return html + "<p class=\"empty\">" + texts.noRecords + "</p></section>";
    html += std::string("<table><thead><tr><th class=\"n\">") + texts.rank + "</th><th>" +
            texts.nickname + "</th><th class=\"n\">" + valueName + "</th></tr></thead><tbody>";
    const std::vector<int> ranks = CompetitionRanks(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The podium by rank, so a tie for third is as bold as the rest of it.
        html += std::string(ranks[i] <= kPodium ? "<tr class=\"top\">" : "<tr>") +
                "<td class=\"n\">" + std::to_string(ranks[i]) + "</td><td>" +
                Link(PlayerPath(lines[i].nickname), lines[i].nickname) + "</td><td class=\"n\">" +
                EscapeHtml(valueText(texts, lines[i].value)) + "</td></tr>";
    }
    return html + "</tbody></table></section>";
}

// Shows just the first line, so of several players tied at the top only the one listed first is
// named.
std::string Leader(const SiteTexts& texts, const std::vector<RankedRecord>& lines,
                   ValueText valueText) {
    if (lines.empty()) return std::string("<p class=\"empty\">") + texts.noRecords + "</p>";
    return std::string("<p>") + texts.leader + " " +
           Link(PlayerPath(lines.front().nickname), lines.front().nickname) + " &ndash; " +
           EscapeHtml(valueText(texts, lines.front().value)) + "</p>";
}

}  // namespace

std::vector<int> CompetitionRanks(const std::vector<RankedRecord>& lines) {
    std::vector<int> ranks(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only neighbours are compared, so equal values must be adjacent. For 90, 80, 80, 70 the
        // third line copies rank 2 and the fourth gets 3 + 1 = 4.
        const bool tied = i > 0 && lines[i].value == lines[i - 1].value;
        ranks[i] = tied ? ranks[i - 1] : static_cast<int>(i) + 1;
    }
    return ranks;
}

// The round reached is not yet cleared, so 7 gives "6" and 1 gives "0". Zero and negative values
// also give "0", and anything from 16 up gives 15 with the mark.
std::string RoundsText(const SiteTexts& texts, int roundReached) {
    if (roundReached >= kAllClearRound)
        return std::to_string(kAllClearRound - 1) + " (" + texts.allClear + ")";
    return std::to_string(roundReached > 0 ? roundReached - 1 : 0);
}

// Sections follow the order of the boards passed in, and an event without a board gets none,
// though the navigation still links to it.
std::string IndexPage(const SiteTexts& texts, const std::vector<EventBoard>& leaders) {
    std::string content = std::string("<h2>") + texts.allEvents + "</h2><div class=\"boards\">";
    for (const EventBoard& board : leaders) {
        content += "<section><h3>" +
                   Link(EventPath(board.eventCode), EventName(texts, board.eventCode)) + "</h3>";
        content += std::string("<h4>") + texts.rankingMode + "</h4>" +
                   Leader(texts, board.points, PointsText);
        content += std::string("<h4>") + texts.stageMode + "</h4>" +
                   Leader(texts, board.rounds, RoundsText) + "</section>";
    }
    return Page(texts, texts.siteTitle, content + "</div>");
}

std::string EventPage(const SiteTexts& texts, const EventBoard& board) {
    const std::string name = EventName(texts, board.eventCode);
    std::string content = "<h2>" + EscapeHtml(name) + "</h2><div class=\"boards\">";
    content += Table(texts, texts.rankingMode, texts.points, board.points, PointsText);
    content += Table(texts, texts.stageMode, texts.roundsCleared, board.rounds, RoundsText);
    return Page(texts, name + " - " + texts.siteTitle, content + "</div>");
}

std::string PlayerPage(const SiteTexts& texts, std::string_view nickname,
                       const std::vector<Record>& records) {
    // Holds the raw nickname, because the heading below and Page each escape the title themselves.
    const std::string title =
        texts.playerRecordsBefore + std::string(nickname) + texts.playerRecordsAfter;
    std::string content =
        "<h2>" + EscapeHtml(title) + "</h2><section><table><thead><tr><th></th><th class=\"n\">" +
        texts.rankingMode + " <small>" + texts.points + "</small></th><th class=\"n\">" +
        texts.stageMode + " <small>" + texts.roundsCleared + "</small></th></tr></thead><tbody>";
    // Loops over event codes rather than records, so unplayed events still get a row and records
    // with other codes are left out.
    for (int code = 1; code <= kSiteEvents; ++code) {
        const Record* found = nullptr;
        // The search runs to the end, so the last record wins if two share a code.
        for (const Record& r : records)
            if (r.gameCode == code) found = &r;
        content += "<tr><td>" + Link(EventPath(code), EventName(texts, code)) + "</td>";
        if (!found) {
            // Two cells, to fill both value columns of the header.
            content += std::string("<td class=\"n\">") + texts.notPlayed + "</td><td class=\"n\">" +
                       texts.notPlayed + "</td></tr>";
            continue;
        }
        content += "<td class=\"n\">" + std::to_string(found->point) + "</td><td class=\"n\">" +
                   EscapeHtml(RoundsText(texts, found->round)) + "</td></tr>";
    }
    return Page(texts, title + " - " + texts.siteTitle, content + "</tbody></table></section>");
}

std::string MessagePage(const SiteTexts& texts, std::string_view title, std::string_view message) {
    return Page(texts, title,
                "<h2>" + EscapeHtml(title) + "</h2><p>" + EscapeHtml(message) + "</p>");
}

}  // namespace server::site
