/*
 * Answers requests for the site's pages with HTML built afresh from the store. Site::answer picks
 * the language, has render choose the page method by path, then adds the tag and headers to the
 * status and HTML that come back. A matching tag saves only the transfer, since the page has to be
 * built before its tag is known. Page methods turn a failed store read into the 503 page of
 * storeDown. Nothing about a request is kept in the Site object.
 */
#include "site/Site.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "site/SiteLanguage.h"
#include "site/SitePages.h"

namespace server::site {

namespace {

constexpr std::string_view kEventPrefix = "/event/";
constexpr std::string_view kPlayerPrefix = "/player/";
// Far above any nickname the game can make; longer ones are not looked up.
constexpr std::size_t kLongestNickname = 64;
// Best rounds are stored as the round reached: 1 means none cleared, which ranks nobody.
constexpr int kRoundsAbove = 1;

// substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Header names match whatever their case, and the first match wins. A missing header gives an
// empty view, the same as an empty value.
std::string_view HeaderOf(const HttpRequestView& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (key.size() == name.size() &&
            std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return {};
}

// A digest of the page as sent: equal pages, equal tags, whatever instance made them.
std::string EntityTag(const std::string& html) {
    unsigned char digest[16];
    // No key is used, so every instance gets the same digest for the same page without sharing a
    // secret.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(html.data()),
                       html.size(), nullptr, 0);
    // Two hex digits for each of the 16 bytes, plus the terminator: 33 characters.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return "\"" + std::string(hex) + "\"";
}

// If-None-Match holds one tag, a list of them, or "*".
bool TagMatches(std::string_view ifNoneMatch, const std::string& tag) {
    if (ifNoneMatch.find('*') != std::string_view::npos) return true;
    // The tag includes its quotes, so part of a longer tag cannot match. A weak form, W/ before
    // the same quoted tag, does match, and an empty header matches nothing.
    return ifNoneMatch.find(tag) != std::string_view::npos;
}

}  // namespace

// Tests the prefix only: "/event/99" is a site path too, and gets its 404 from the page method.
bool IsSitePath(std::string_view path) {
    return path == "/" || StartsWith(path, kEventPrefix) || StartsWith(path, kPlayerPrefix);
}

Site::Site(AccountStore& store, LogSink log) : store_(store), log_(std::move(log)) {}

HttpAnswer Site::answer(const HttpRequestView& request) {
    const Language language = PickLanguage(HeaderOf(request, "Accept-Language"));
    const SiteTexts& texts = TextsOf(language);
    Page page = render(request.path, texts);
    // Must come before the next line, which moves the HTML out of `page`.
    const std::string tag = EntityTag(page.html);
    HttpAnswer answer(page.status, std::move(page.html));
    answer.contentType = "text/html; charset=utf-8";
    answer.headers = {
        // Kept by browsers and proxies but checked with the server at every load, so a new
        // record is never hidden behind a cached page.
        {"Cache-Control", "no-cache"},
        {"ETag", tag},
        {"Vary", "Accept-Language"},
        {"Content-Language", texts.code},
        {"X-Content-Type-Options", "nosniff"},
        // No script runs on these pages, even if markup ever slipped past the escaping.
        {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"},
    };
    // Only a page that was found can become a 304; error pages are sent whole each time. The
    // headers set above, the tag included, stay on the 304.
    if (answer.status == 200 && TagMatches(HeaderOf(request, "If-None-Match"), tag)) {
        answer.status = 304;
        answer.body.clear();
    }
    return answer;
}

Site::Page Site::render(std::string_view path, const SiteTexts& texts) {
    if (path == "/") return index(texts);
    if (StartsWith(path, kEventPrefix)) return event(path.substr(kEventPrefix.size()), texts);
    if (StartsWith(path, kPlayerPrefix)) return player(path.substr(kPlayerPrefix.size()), texts);
    return {404, MessagePage(texts, texts.pageNotFound, path)};
}

Site::Page Site::index(const SiteTexts& texts) {
    const auto read = store_.leaders(kSiteEvents, 0, kRoundsAbove);
    // The size check guards the indexing below, which needs one entry for every event.
    if (!read || read->size() != static_cast<std::size_t>(kSiteEvents)) return storeDown(texts);
    std::vector<EventBoard> boards;
    for (int code = 1; code <= kSiteEvents; ++code) {
        // Event codes start at 1, the vector at 0. A leader that is absent leaves its list on the
        // board empty.
        const EventLeaders& leader = (*read)[code - 1];
        EventBoard board{code, {}, {}};
        if (leader.points) board.points.push_back(*leader.points);
        if (leader.rounds) board.rounds.push_back(*leader.rounds);
        boards.push_back(std::move(board));
    }
    return {200, IndexPage(texts, boards)};
}

Site::Page Site::event(std::string_view number, const SiteTexts& texts) {
    int code = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), code);
    // The order matters: empty text already fails in from_chars, so front() is not reached for it.
    // "3x" fails the end check, and "03" is refused so that each event has one address.
    if (ec != std::errc() || end != number.data() + number.size() || number.front() == '0' ||
        code < 1 || code > kSiteEvents) {
        return {404, MessagePage(texts, texts.pageNotFound, number)};
    }
    auto points = store_.ranking(code, RankingKind::Points, 0, kRankingLines);
    auto rounds = store_.ranking(code, RankingKind::Rounds, kRoundsAbove, kRankingLines);
    if (!points || !rounds) return storeDown(texts);
    return {200, EventPage(texts, {code, std::move(*points), std::move(*rounds)})};
}

Site::Page Site::player(std::string_view nickname, const SiteTexts& texts) {
    const std::string name(nickname);
    // Empty and overlong names are turned away before the store is asked.
    if (name.empty() || name.size() > kLongestNickname || !store_.account(name)) {
        // A failed lookup looks the same as an unknown player, so the store's health decides
        // between 503 and 404.
        if (!name.empty() && !store_.healthy()) return storeDown(texts);
        return {404, MessagePage(texts, texts.playerNotFound, name)};
    }
    return {200, PlayerPage(texts, name, store_.records(name))};
}

// Logs one line for each page that fails; the visitor gets the message in the chosen language.
Site::Page Site::storeDown(const SiteTexts& texts) {
    log_("site: the store did not answer a page's read");
    return {503, MessagePage(texts, texts.siteTitle, texts.storeDown)};
}

}  // namespace server::site
