#pragma once
// Request bodies for the game server: one table row per endpoint (path, tag, fields in body
// order) and a builder per request that fills the row's fields from plain values.

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace wire {

enum class Endpoint {
    Notice,
    AccountCheck,  // the lobby's automatic login at build
    AccountLogin,  // the login button
    GameDataRequest,
    ItemRequest,
    ItemUpload,
    Gameover,
    ItemContinue,
    Purchase,
};

struct EndpointInfo {
    Endpoint endpoint;
    std::string_view path;  ///< under the server's base address
    std::string_view tag;
    std::span<const std::string_view> fields;  ///< field names in body order
};

/// Every endpoint, in the order of the Endpoint enum.
std::span<const EndpointInfo> Endpoints();
const EndpointInfo& EndpointOf(Endpoint endpoint);

/// What the HTTP client needs: path, tag and the form body.
struct ServerRequest {
    std::string path;
    std::string tag;
    std::string body;
};

/// Items 1 to 5 travel; the sixth count never leaves the device.
inline constexpr int kSentItemCount = 5;
using SentItems = std::span<const int, kSentItemCount>;

/// Text fields are percent-encoded, integers written in decimal.
using FormValue = std::variant<int, std::string_view>;

/// Fills the endpoint's fields in order. `values` must hold one value per field.
ServerRequest BuildRequest(Endpoint endpoint, std::span<const FormValue> values);

ServerRequest NoticeRequest(int nationCode);
/// `login` selects the tag: "LOGIN" for the login button, "POST1" for the check at build.
ServerRequest AccountRequest(bool login, std::string_view nickname, std::string_view password,
                             int coins);
ServerRequest GameDataRequest(std::string_view nickname);
ServerRequest ItemDownloadRequest(std::string_view nickname);
ServerRequest ItemUploadRequest(std::string_view nickname, int gameMoney, SentItems items);

struct GameoverValues {
    std::string_view nickname;
    std::string_view password;
    int earnedCoins = 0;   ///< coins won in this game
    int currentCoins = 0;  ///< balance after the winnings were banked
    int gameCode = 0;      ///< event code 1..6
    int gamePoint = 0;     ///< the event's best points after this game's record check
    int gameRound = 0;     ///< the event's best round after this game's record check
};
ServerRequest GameoverRequest(const GameoverValues& values, SentItems items);

/// `price` is what the continue cost; it travels negated as the change of balance.
ServerRequest ContinueRequest(std::string_view nickname, std::string_view password, int price,
                              int currentCoins, SentItems items);

/// An empty nickname travels as "noname".
ServerRequest PurchaseRequest(std::string_view nickname, int packIndex,
                              std::string_view purchaseData, std::string_view dataSignature,
                              int coins);

}  // namespace wire
