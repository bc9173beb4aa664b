/*
 * Turns plain game values into the path, tag and form body of one server request. Each builder
 * packs its arguments into a fixed-size array of ints and text views and names an endpoint;
 * BuildRequest then looks up that endpoint's table row and pairs field names with values purely by
 * position. Two orders therefore have to agree: the enum with the table rows, and each field list
 * with its builder's array. No shared state is changed, and the text passed in has to live only
 * until the builder returns.
 */
#include "shared/ServerRequest.h"

#include <array>
#include <cassert>

#include "shared/FormEncoding.h"

namespace wire {

namespace {

using namespace std::string_view_literals;

// The table rows hold spans into these arrays, so the arrays must last as long as the table does.
constexpr std::array kNoticeFields{"nation"sv};
constexpr std::array kAccountFields{"nickname"sv, "password"sv, "coins"sv};
constexpr std::array kNicknameFields{"nickname"sv};
constexpr std::array kItemUploadFields{"nickname"sv, "gamemoney"sv, "item01"sv, "item02"sv,
                                       "item03"sv,   "item04"sv,    "item05"sv};
// These are the first nine game-over fields in the same order; the two requests also share a path
// and differ in their tag.
constexpr std::array kContinueFields{"nickname"sv,     "password"sv, "gamemoney"sv,
                                     "curgamemoney"sv, "item01"sv,   "item02"sv,
                                     "item03"sv,       "item04"sv,   "item05"sv};
constexpr std::array kGameoverFields{"nickname"sv, "password"sv, "gamemoney"sv, "curgamemoney"sv,
                                     "item01"sv,   "item02"sv,   "item03"sv,    "item04"sv,
                                     "item05"sv,   "gamecode"sv, "gamepoint"sv, "gameround"sv};
constexpr std::array kPurchaseFields{"nickname"sv, "index"sv, "purchaseData"sv, "dataSignature"sv,
                                     "coins"sv};

// EndpointOf indexes by enum value, so a new endpoint needs its row at the same position; the
// row's own endpoint member plays no part in the lookup.
const std::array<EndpointInfo, 9> kEndpoints{{
    {Endpoint::Notice, "/Tesa2/notice.php", "POST1", kNoticeFields},
    {Endpoint::AccountCheck, "/Tesa2/nicknamecheck.php", "POST1", kAccountFields},
    {Endpoint::AccountLogin, "/Tesa2/nicknamecheck.php", "LOGIN", kAccountFields},
    {Endpoint::GameDataRequest, "/Tesa2/gamedatarequest.php", "gamedata", kNicknameFields},
    {Endpoint::ItemRequest, "/Tesa2/gameitemrequest.php", "ITEM", kNicknameFields},
    {Endpoint::ItemUpload, "/Tesa2/gameitem.php", "ITEM", kItemUploadFields},
    {Endpoint::Gameover, "/Tesa2/gamedataupdate.php", "Gameover", kGameoverFields},
    {Endpoint::ItemContinue, "/Tesa2/gamedataupdate.php", "ItemContinue", kContinueFields},
    {Endpoint::Purchase, "/Tesa2/purchase.php", "Purchase", kPurchaseFields},
}};

void AppendValue(std::string& body, const FormValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        body += std::to_string(*number);
    } else {
        body += PercentEncode(std::get<std::string_view>(value));
    }
}

}  // namespace

std::span<const EndpointInfo> Endpoints() {
    return kEndpoints;
}

const EndpointInfo& EndpointOf(Endpoint endpoint) {
    return kEndpoints[static_cast<std::size_t>(endpoint)];
}

// A login with kim7, pw and 0 coins gives the body nickname=kim7&password=pw&coins=0.
ServerRequest BuildRequest(Endpoint endpoint, std::span<const FormValue> values) {
    const EndpointInfo& info = EndpointOf(endpoint);
    assert(values.size() == info.fields.size());
    ServerRequest request{std::string(info.path), std::string(info.tag), {}};
    // The second bound matters when assertions are compiled out: a short list then drops the
    // trailing fields instead of reading past the values.
    for (std::size_t i = 0; i < info.fields.size() && i < values.size(); ++i) {
        if (i > 0) request.body += '&';
        request.body += info.fields[i];
        request.body += '=';
        AppendValue(request.body, values[i]);
    }
    return request;
}

ServerRequest NoticeRequest(int nationCode) {
    const std::array<FormValue, 1> values{nationCode};
    return BuildRequest(Endpoint::Notice, values);
}

ServerRequest AccountRequest(bool login, std::string_view nickname, std::string_view password,
                             int coins) {
    const std::array<FormValue, 3> values{nickname, password, coins};
    // Both rows share path and field list, so the choice changes the tag and leaves the body the
    // same.
    return BuildRequest(login ? Endpoint::AccountLogin : Endpoint::AccountCheck, values);
}

ServerRequest GameDataRequest(std::string_view nickname) {
    const std::array<FormValue, 1> values{nickname};
    return BuildRequest(Endpoint::GameDataRequest, values);
}

ServerRequest ItemDownloadRequest(std::string_view nickname) {
    const std::array<FormValue, 1> values{nickname};
    return BuildRequest(Endpoint::ItemRequest, values);
}

ServerRequest ItemUploadRequest(std::string_view nickname, int gameMoney, SentItems items) {
    const std::array<FormValue, 7> values{nickname, gameMoney, items[0], items[1],
                                          items[2], items[3],  items[4]};
    return BuildRequest(Endpoint::ItemUpload, values);
}

ServerRequest GameoverRequest(const GameoverValues& v, SentItems items) {
    // The order follows the field list, not the struct: the items sit between the balance and the
    // event code. Two neighbouring ints could be swapped here without a compile error.
    const std::array<FormValue, 12> values{v.nickname, v.password, v.earnedCoins, v.currentCoins,
                                           items[0],   items[1],   items[2],      items[3],
                                           items[4],   v.gameCode, v.gamePoint,   v.gameRound};
    return BuildRequest(Endpoint::Gameover, values);
}

ServerRequest ContinueRequest(std::string_view nickname, std::string_view password, int price,
                              int currentCoins, SentItems items) {
    // A price of 300 goes out as gamemoney=-300, in the field that carries the coins won in a
    // game-over request.
    const std::array<FormValue, 9> values{nickname, password, -price,   currentCoins, items[0],
                                          items[1], items[2], items[3], items[4]};
    return BuildRequest(Endpoint::ItemContinue, values);
}

ServerRequest PurchaseRequest(std::string_view nickname, int packIndex,
                              std::string_view purchaseData, std::string_view dataSignature,
                              int coins) {
    // The other builders pass an empty nickname on unchanged.
    const std::string_view sentName = nickname.empty() ? std::string_view("noname") : nickname;
    const std::array<FormValue, 5> values{sentName, packIndex, purchaseData, dataSignature, coins};
    return BuildRequest(Endpoint::Purchase, values);
}

}  // namespace wire
