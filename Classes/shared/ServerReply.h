#pragma once
// Reading the server's tag-delimited replies. A reply is exactly the received bytes (NULs
// included); every reader returns plain values and leaves applying them to its caller. A value
// that is std::nullopt was not read and must leave its target unchanged.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

/// Room of the client's section buffers, terminator included.
inline constexpr std::size_t kSectionBuffer = 128;
inline constexpr std::size_t kNoticeBuffer = 1024;

/// The reply body as text of exactly its bytes. Valid while `data` is unchanged.
inline std::string_view ReplyText(const std::vector<char>& data) {
    return {data.data(), data.size()};
}

/// The text between `open` and `close`, or nullopt when the section is not read: `open` must
/// first occur at a position p > 0 and `close` first at a position q >= p + open.size(). The
/// value is cut to bufferSize - 1 bytes and ends at its first NUL, as a C string buffer would.
std::optional<std::string> ReadSection(std::string_view reply, std::string_view open,
                                       std::string_view close,
                                       std::size_t bufferSize = kSectionBuffer);

/// Decimal conversion as atoi does it: leading white space, an optional sign, digits up to the
/// first non-digit; no digits gives 0. Values beyond int saturate instead of overflowing.
int ParseDecimal(std::string_view text);

/// A section read as a number.
std::optional<int> ReadNumber(std::string_view reply, std::string_view open,
                              std::string_view close);

struct NoticeReply {
    std::optional<int> version;         ///< g_GameVersion
    std::optional<std::string> notice;  ///< g_strNotice, at most 1023 bytes
};
/// Reads "Version…notice" and "notice…End".
NoticeReply ParseNoticeReply(std::string_view reply);

enum class LoginCode { None, WrongPassword, LoggedIn, Created, CreateFailed };

/// The two code bytes on the wire ("NL", "LI", "IS", "NS"; "" for None).
std::string_view LoginCodeText(LoginCode code);

struct AccountReply {
    LoginCode code = LoginCode::None;
    std::optional<int> gameMoney;             ///< g_iGameMoney
    std::array<std::optional<int>, 5> items;  ///< g_Itemcount[0..4]
    bool itemEmpty = false;                   ///< all six item counts become 0 and are saved
};
/// Reads the login code after "ID", the balance, the five item counts and "itemempty".
AccountReply ParseAccountReply(std::string_view reply);

/// Records of events 1..8, entry n-1 for event n.
inline constexpr int kRecordSlots = 8;
struct GameDataReply {
    std::array<std::optional<int>, kRecordSlots> point;  ///< g_GamePoint, "GamePoint%d"
    std::array<std::optional<int>, kRecordSlots> round;  ///< g_GameRound, "GameRound%d"
};
/// Reads each event's "game0n…pointn" and "pointn…roundn" sections.
GameDataReply ParseGameDataReply(std::string_view reply);

struct PurchaseReply {
    std::optional<int> gameMoney;  ///< the balance after the purchase
};
/// Reads "GameMoney…GameMoneyEnd".
PurchaseReply ParsePurchaseReply(std::string_view reply);

}  // namespace wire
