/*
 * Answers the game's requests: handle() parses the body, picks the endpoint by path and exact
 * field names, sorts the values into texts and integers, and calls that endpoint's handler.
 * Handlers check ranges first, then identity where the endpoint asks for it, and only then change
 * the store. passwordMatches() is the shared password check; its success also records the client
 * address that itemUpload() later relies on. Refusals go through refuse(), which logs them, while
 * many expected failures are answered with status 200 and a code or an otherwise empty body.
 */
#include "GameService.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

#include "PurchaseCheck.h"
#include "ReplyFormat.h"

namespace server {

namespace {

using wire::Endpoint;

// Only these fields are kept as text. handle() requires each other field to be an integer, so a
// new text field must be listed here.
constexpr std::array<std::string_view, 4> kTextFields{"nickname", "password", "purchaseData",
                                                      "dataSignature"};
// The order sets the index in Account::items: "item01" is items[0].
constexpr std::array<std::string_view, kItemCount> kItemFields{"item01", "item02", "item03",
                                                               "item04", "item05"};
// account() turns this name down like a malformed one, so no account is created under it there.
constexpr std::string_view kGuestNickname = "noname";

bool IsTextField(std::string_view name) {
    return std::find(kTextFields.begin(), kTextFields.end(), name) != kTextFields.end();
}

// Accepts the whole text or nothing: "12x", " 12", "+12", an empty text and a value beyond int all
// fail, while "-12" passes.
bool ParseInt(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Request text shown in log lines: bounded, and unable to forge a line of its own.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string out;
    for (char c : text.substr(0, kMax)) {
        // Control characters, line breaks and bytes outside ASCII each become '?', so a multi-byte
        // character shows as several.
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    if (text.size() > kMax) out += "...";
    return out;
}

bool SameFieldNames(const wire::EndpointInfo& info, const FormResult& form) {
    // With equal counts and each listed name present, an extra field has no room, given that the
    // listed names are distinct.
    if (info.fields.size() != form.fields.size()) return false;
    return std::all_of(info.fields.begin(), info.fields.end(),
                       [&](std::string_view name) { return form.fields.count(name) == 1; });
}

// Ok("") is therefore a body of one byte, not an empty one.
Reply Ok(std::string body) {
    return {200, std::string(1, kLeadingByte) + body};
}

}  // namespace

bool IsValidNickname(std::string_view nickname) {
    if (nickname.empty() || nickname.size() > 10) return false;
    return std::all_of(nickname.begin(), nickname.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// One matched request, its values split by type. field() and number() dereference the lookup
// unchecked, so a handler may ask only for names its endpoint lists, and from the right map.
// `path` views the caller's text, so a Request must not outlive the handle() call.
struct GameService::Request {
    Endpoint endpoint;
    std::string_view path;
    std::string client;
    std::map<std::string, std::string, std::less<>> text;
    std::map<std::string, int, std::less<>> numbers;

    const std::string& field(std::string_view name) const { return text.find(name)->second; }
    int number(std::string_view name) const { return numbers.find(name)->second; }
    std::array<int, kItemCount> items() const {
        std::array<int, kItemCount> values{};
        for (int i = 0; i < kItemCount; ++i) values[i] = number(kItemFields[i]);
        return values;
    }
    bool itemsValid() const {
        const auto values = items();
        return std::all_of(values.begin(), values.end(), [](int v) { return v >= 0; });
    }
};

// Negative cache settings become 0 before the cast: -1 as a size_t would be a huge bound, whereas
// 0 entries turns the cache off.
GameService::GameService(const ServerConfig& config, AccountStore& store, LogSink log)
    : config_(config),
      store_(store),
      log_(std::move(log)),
      hasher_(config.pwhashOpsLimit, config.pwhashMemLimit),
      throttle_(LoginThrottle::Limits{config.loginFreeFailures, config.loginLockFailures,
                                      config.addressLockFailures,
                                      std::chrono::seconds(config.loginLockSeconds)}),
      loginAddresses_(std::chrono::seconds(config.itemWriteWindowSeconds)),
      credentials_({static_cast<std::size_t>(std::max(config.credentialCacheEntries, 0)),
                    std::chrono::seconds(std::max(config.credentialCacheSeconds, 0))}) {}

// handle() calls the result without testing for nullptr, so each endpoint in the wire table needs
// a row here. Both account endpoints share one handler, which decides between login and
// registration from the store.
GameService::Handler GameService::HandlerOf(Endpoint endpoint) {
    struct Row {
        Endpoint endpoint;
        Handler handler;
    };
    static constexpr std::array<Row, 9> kHandlers{{
        {Endpoint::Notice, &GameService::notice},
        {Endpoint::AccountCheck, &GameService::account},
        {Endpoint::AccountLogin, &GameService::account},
        {Endpoint::GameDataRequest, &GameService::gameData},
        {Endpoint::ItemRequest, &GameService::itemDownload},
        {Endpoint::ItemUpload, &GameService::itemUpload},
        {Endpoint::Gameover, &GameService::gameover},
        {Endpoint::ItemContinue, &GameService::itemContinue},
        {Endpoint::Purchase, &GameService::purchase},
    }};
    for (const Row& row : kHandlers) {
        if (row.endpoint == endpoint) return row.handler;
    }
    return nullptr;
}

Reply GameService::handle(std::string_view path, std::string_view body,
                          const std::string& clientAddress) {
    // Notice only fills the slot until a match is found; refusals before that use just the path.
    Request request{Endpoint::Notice, path, clientAddress, {}, {}};
    bool knownPath = false;
    FormResult form = ParseForm(body);
    const wire::EndpointInfo* match = nullptr;
    // The loop goes on after a path matches, so that one path can serve several endpoints told
    // apart by their field names.
    for (const wire::EndpointInfo& info : wire::Endpoints()) {
        if (info.path != path) continue;
        knownPath = true;
        if (form.ok && SameFieldNames(info, form)) match = &info;
    }
    // The path is judged first: an unknown one gets 404 even when the body is malformed too.
    if (!knownPath) return refuse(request, 404, "unknown path");
    if (!form.ok) return refuse(request, 400, form.error);
    if (!match) return refuse(request, 400, "fields do not match the endpoint");
    request.endpoint = match->endpoint;
    for (auto& [name, value] : form.fields) {
        int number = 0;
        if (IsTextField(name)) {
            request.text.emplace(name, std::move(value));
        } else if (ParseInt(value, number)) {
            request.numbers.emplace(name, number);
        } else {
            return refuse(request, 400, "field " + name + " is not an integer");
        }
    }
    return (this->*HandlerOf(request.endpoint))(request);
}

// `why` goes to both the log and the client, so it must hold nothing the client should not see.
// The path is client text and is cleaned for the log.
Reply GameService::refuse(const Request& r, int status, const std::string& why) {
    log_("refused " + Printable(r.path) + " (" + std::to_string(status) + "): " + why);
    return {status, "error: " + why + "\n"};
}

Reply GameService::accountFragment(const std::string& nickname) {
    const std::optional<Account> account = store_.account(nickname);
    if (!account) return Ok("");
    return Ok(CoinsText(account->coins) + ItemsText(*account));
}

// True only for a verified pair. A locked key, an unknown nickname and a wrong password all give
// false, so callers cannot tell them apart.
bool GameService::passwordMatches(const Request& r, const std::string& nickname,
                                  const std::string& password) {
    // Asked before the store and the hash, so a locked nickname or address costs neither.
    if (!throttle_.mayCheck(nickname, r.client)) return false;
    const std::optional<std::string> hash = store_.passwordHash(nickname);
    // A pair remembered as verified skips the hash; any other still pays it and counts if wrong.
    const bool known = hash && credentials_.knows(nickname, password, *hash);
    // An unknown nickname counts as a failure just like a wrong password.
    if (!known && (!hash || !hasher_.verify(*hash, password))) {
        if (throttle_.failed(nickname, r.client)) {
            log_("password checks for " + Printable(nickname) + " or from " + r.client +
                 " locked for " + std::to_string(config_.loginLockSeconds) + " s");
        }
        return false;
    }
    if (!known) credentials_.remember(nickname, password, *hash);
    throttle_.succeeded(nickname);
    // This is what lets a later itemUpload(), which carries no password, write from the same
    // address.
    loginAddresses_.remember(nickname, r.client);
    return true;
}

Reply GameService::notice(const Request& r) {
    auto text = config_.notice.find(r.number("nation"));
    // A nation without its own notice gets entry 2, and an empty text if that is missing as well.
    // The reply is built without Ok(), so no leading byte is added here.
    if (text == config_.notice.end()) text = config_.notice.find(2);
    return {200, NoticeReplyText(config_.latestVersion,
                                 text == config_.notice.end() ? "" : text->second)};
}

// Logs in or registers, depending on whether the nickname has a stored hash. A new account answers
// "IS" with its coins, a login "LI" with coins and items, a failed password check "NL", and a name
// or password that cannot make an account "NS".
Reply GameService::account(const Request& r) {
    const std::string& nickname = r.field("nickname");
    const std::string& password = r.field("password");
    // The lobby checks at every build, saved nickname or not; an empty one is no account at all.
    if (nickname.empty()) return Ok("");
    if (!IsValidNickname(nickname) || nickname == kGuestNickname) {
        log_("nickname refused: " + Printable(nickname));
        return Ok(LoginCodeText("NS"));
    }
    if (!store_.passwordHash(nickname)) {
        // An empty password never creates an account, so checking an unused nickname leaves the
        // store as it was.
        if (password.empty()) return Ok(LoginCodeText("NS"));
        const std::optional<std::string> hash = hasher_.hash(password);
        if (!hash) {
            log_("password hashing failed for a new account");
            return Ok(LoginCodeText("NS"));
        }
        const int coins = std::max(r.number("coins"), 0);
        // Summed as long long because the client's coins may be near INT_MAX: 2147483647 plus 500
        // would overflow an int, and is capped at INT_MAX instead. Negative coins count as 0.
        const long long balance = static_cast<long long>(coins) + config_.newAccountCoins;
        const int start = static_cast<int>(std::min<long long>(balance, INT_MAX));
        switch (store_.create(nickname, *hash, start)) {
            case AccountStore::CreateResult::Created:
                loginAddresses_.remember(nickname, r.client);
                // The hash was just made from this password: as good as a full check.
                credentials_.remember(nickname, password, *hash);
                return Ok(LoginCodeText("IS") + CoinsText(start));
            case AccountStore::CreateResult::Exists:
                break;  // created by a concurrent request: log in against it instead
            case AccountStore::CreateResult::Failed:
                return refuse(r, 500, "account could not be stored");
        }
    }
    // Also reached after losing a race to create the nickname: the request then succeeds only if
    // its password fits the account that won.
    if (!passwordMatches(r, nickname, password)) return Ok(LoginCodeText("NL"));
    const std::optional<Account> stored = store_.account(nickname);
    if (!stored) return refuse(r, 500, "account vanished");
    return Ok(LoginCodeText("LI") + CoinsText(stored->coins) + ItemsText(*stored));
}

Reply GameService::gameData(const Request& r) {
    const std::string& nickname = r.field("nickname");
    // records() cannot tell an unknown nickname from an account without records, so the account is
    // looked up first.
    if (!store_.account(nickname)) return Ok("");
    return Ok(RecordsText(store_.records(nickname)));
}

Reply GameService::itemDownload(const Request& r) {
    return accountFragment(r.field("nickname"));
}

Reply GameService::itemUpload(const Request& r) {
    const int coins = r.number("gamemoney");
    // Here gamemoney is a whole balance that replaces the stored one, so it may not be negative;
    // in gameover() and itemContinue() it is a change to add.
    if (coins < 0 || !r.itemsValid()) return refuse(r, 400, "negative coins or item count");
    const std::string& nickname = r.field("nickname");
    // No password travels with this upload. From anywhere but the last login's address the
    // game gets the same empty reply as for no account (it reads nothing from it) and the next
    // password-checked game over carries the real counts.
    if (!store_.account(nickname)) return Ok("");
    if (!loginAddresses_.mayWrite(nickname, r.client)) {
        log_("item upload for " + Printable(nickname) + " from " + r.client +
             " ignored: not the address of a recent login");
        return Ok("");
    }
    // Events upload at every start, logged in or not; without an account there is nothing to keep.
    if (!store_.replaceCoinsAndItems(nickname, Account{coins, r.items()})) return Ok("");
    // Read back from the store, so the reply shows what is kept rather than echoing the upload.
    return accountFragment(nickname);
}

Reply GameService::gameover(const Request& r) {
    const int code = r.number("gamecode");
    // Event codes run from 1 to 8, so 0 and 9 are refused. Checking ranges before the password
    // means a malformed result costs no hash and counts no failure.
    if (r.number("gamemoney") < 0 || !r.itemsValid() || code < 1 || code > kRecordSlots ||
        r.number("gamepoint") < 0 || r.number("gameround") < 0) {
        return refuse(r, 400, "value out of range");
    }
    AccountStore::GameResult result;
    // Added to the stored balance: 300 stored and a gamemoney of 50 give 350.
    result.coinChange = r.number("gamemoney");
    result.items = r.items();
    result.record = Record{code, r.number("gamepoint"), r.number("gameround")};
    const std::string& nickname = r.field("nickname");
    if (!passwordMatches(r, nickname, r.field("password"))) {
        log_("game result refused: wrong password or unknown nickname " + Printable(nickname));
        // Built by hand rather than by refuse(), so that the body keeps the leading byte and the
        // login code under status 403.
        return {403, std::string(1, kLeadingByte) + LoginCodeText("NL")};
    }
    const std::optional<Account> account = store_.applyGameResult(nickname, result);
    if (!account) return refuse(r, 500, "game result could not be stored");
    // The game's own total is only compared, never stored. If it reports 340 where the store
    // reached 350, the difference is logged and the reply carries 350.
    if (account->coins != r.number("curgamemoney")) {
        log_("balance of " + nickname + ": game reports " +
             std::to_string(r.number("curgamemoney")) + ", server keeps " +
             std::to_string(account->coins));
    }
    return Ok(CoinsText(account->coins) + ItemsText(*account) +
              RecordsText(store_.records(nickname)));
}

Reply GameService::itemContinue(const Request& r) {
    // A continue can only cost coins or leave them alone: -10 takes 300 to 290, and takes 4 to 0,
    // as the store keeps balances from going negative.
    if (r.number("gamemoney") > 0 || !r.itemsValid()) return refuse(r, 400, "value out of range");
    // `record` stays unset, so a continue changes no best values.
    AccountStore::GameResult result;
    result.coinChange = r.number("gamemoney");
    result.items = r.items();
    const std::string& nickname = r.field("nickname");
    if (!passwordMatches(r, nickname, r.field("password"))) {
        log_("continue refused: wrong password or unknown nickname " + Printable(nickname));
        return {403, std::string(1, kLeadingByte) + LoginCodeText("NL")};
    }
    const std::optional<Account> account = store_.applyGameResult(nickname, result);
    if (!account) return refuse(r, 500, "continue could not be stored");
    return Ok(CoinsText(account->coins) + ItemsText(*account));
}

// Credits a coin pack without a password: the credit rests on the signature over purchaseData, the
// signed product and an order id that is recorded once. Each check must pass before the next, and
// the store is touched only at the end.
Reply GameService::purchase(const Request& r) {
    const int index = r.number("index");
    if (index < 1 || index > kPackCount) return refuse(r, 400, "no such coin pack");
    const std::string& data = r.field("purchaseData");
    if (data == "error") {
        log_("store reported a failed purchase; nothing credited");
        return Ok("");
    }
    // Without a key that parses, each purchase with data to check is refused here and none is
    // credited.
    const std::optional<StorePublicKey> storeKey = ParseStorePublicKey(config_.storePublicKey);
    if (!storeKey) return refuse(r, 403, "no store public key is configured");
    // The signature covers the decoded field byte for byte, so `data` must reach this call
    // unchanged, and its facts are read only after it verifies.
    if (!SignatureMatches(*storeKey, data, r.field("dataSignature"))) {
        return refuse(r, 403, "purchase signature does not verify");
    }
    const std::optional<PurchaseFacts> facts = ReadPurchaseFacts(data);
    if (!facts) return refuse(r, 400, "purchase data lacks orderId or productId");
    const std::size_t pack = static_cast<std::size_t>(index - 1);
    // The index is not signed; the signed product decides which pack was paid for.
    if (facts->productId != config_.packProducts[pack]) {
        return refuse(r, 400, "product does not match the coin pack");
    }
    const std::string& nickname = r.field("nickname");
    int balance = 0;
    // The client's coins matter only for a nickname without an account: 120 sent with a pack of
    // 500 gives a balance of 620. For an account the pack is added to the stored balance instead.
    switch (store_.creditOrder(facts->orderId, nickname, config_.packCoins[pack], r.number("coins"),
                               balance)) {
        case AccountStore::CreditResult::Credited:
            return Ok(CoinsText(balance));
        case AccountStore::CreditResult::AlreadyCredited:
            // A repeated order gets 409 and no balance, so sending a purchase again cannot add
            // coins twice.
            return refuse(r, 409, "order " + Printable(facts->orderId) + " was already credited");
        case AccountStore::CreditResult::Failed:
            break;
    }
    return refuse(r, 500, "purchase could not be stored");
}

}  // namespace server
