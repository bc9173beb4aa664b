#pragma once
// The site's two languages, picked from the browser's Accept-Language, and every text the pages
// show in each of them, as one table.

#include <string_view>

namespace server::site {

enum class Language { English, Korean };

/// Korean when the browser ranks Korean ("ko", "ko-KR"...) above English (by q, then by order);
/// English otherwise, and for a missing or unreadable header.
Language PickLanguage(std::string_view acceptLanguage);

struct SiteTexts {
    const char* code;  ///< lang attribute and Content-Language
    const char* siteTitle;
    const char* allEvents;
    const char* rankingMode;
    const char* stageMode;
    const char* rank;
    const char* nickname;
    const char* points;
    const char* roundsCleared;
    const char* allClear;
    const char* leader;
    const char* noRecords;
    const char* notPlayed;
    const char* playerRecordsBefore;  ///< the player page's title: before, nickname, after
    const char* playerRecordsAfter;
    const char* playerNotFound;
    const char* pageNotFound;
    const char* storeDown;
    const char* eventNames[6];  ///< event codes 1 to 6
};

const SiteTexts& TextsOf(Language language);

/// Event codes the site shows, 1 to kSiteEvents.
inline constexpr int kSiteEvents = 6;

}  // namespace server::site
