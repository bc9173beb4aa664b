#pragma once
// The read-only web site the server serves beside the game's endpoints: "/" (every event and
// its leaders), "/event/N" (the top 100 of ranking-mode points and of stage rounds) and
// "/player/NICK" (one player's records), in Korean or English by the browser's language.
// Pages are read from the store at each request and marked for revalidation with an ETag, so a
// new record shows on the next load while an unchanged page costs a 304.

#include <string>
#include <string_view>

#include "AccountStore.h"
#include "HttpFrontend.h"
#include "LogSink.h"

namespace server::site {

struct SiteTexts;

/// Whether `path` is one of the site's (the front end then lets GET and HEAD through).
bool IsSitePath(std::string_view path);

/// Lines in a ranking table.
inline constexpr int kRankingLines = 100;

class Site {
  public:
    /// `store` must outlive the site. Safe to call from many threads.
    Site(AccountStore& store, LogSink log);

    /// Answers a GET or HEAD of a site path.
    HttpAnswer answer(const HttpRequestView& request);

  private:
    struct Page {
        int status = 200;
        std::string html;
    };
    Page render(std::string_view path, const SiteTexts& texts);
    Page index(const SiteTexts& texts);
    Page event(std::string_view number, const SiteTexts& texts);
    Page player(std::string_view nickname, const SiteTexts& texts);
    Page storeDown(const SiteTexts& texts);

    AccountStore& store_;
    LogSink log_;
};

}  // namespace server::site
