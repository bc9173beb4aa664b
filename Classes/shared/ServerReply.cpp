/*
 * Picks values out of a server reply by searching for the words around them. ReadSection() cuts
 * out the text between two tags, ReadNumber() converts it, and the Parse functions apply them to
 * the tags of one reply kind. A missing section stays an empty optional, so callers can tell it
 * from a real 0.
 */
#include "shared/ServerReply.h"

#include <climits>

namespace wire {

namespace {

using namespace std::string_view_literals;

// Each tag closes one number and opens the next: item 0 lies between "itemdata" and "End1", item 1
// between "End1" and "End2".
constexpr std::array<std::string_view, 6> kItemTags{"itemdata"sv, "End1"sv, "End2"sv,
                                                    "End3"sv,     "End4"sv, "itemdataEnd"sv};

struct CodeName {
    LoginCode code;
    std::string_view text;
};
constexpr std::array<CodeName, 4> kLoginCodes{{{LoginCode::WrongPassword, "NL"},
                                               {LoginCode::LoggedIn, "LI"},
                                               {LoginCode::Created, "IS"},
                                               {LoginCode::CreateFailed, "NS"}}};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

LoginCode ReadLoginCode(std::string_view reply) {
    // Five bytes are the word, the separator and the code: "ID=LI" yields "LI". Only the first
    // "ID" in the reply is tried.
    const std::size_t id = reply.find("ID");
    // One separator byte of any value sits between the word and the code.
    if (id == std::string_view::npos || reply.size() - id < 5) return LoginCode::None;
    const std::string_view text = reply.substr(id + 3, 2);
    for (const CodeName& entry : kLoginCodes) {
        if (entry.text == text) return entry.code;
    }
    return LoginCode::None;
}

}  // namespace

std::optional<std::string> ReadSection(std::string_view reply, std::string_view open,
                                       std::string_view close, std::size_t bufferSize) {
    const std::size_t p = reply.find(open);
    // A tag at the very start of the reply counts as missing. In "xGameMoney50GameMoneyEnd" the
    // tag is at 1, the value starts at 10 and the closing tag is at 12, which gives "50".
    if (p == std::string_view::npos || p == 0) return std::nullopt;
    const std::size_t start = p + open.size();
    // Searched from the start of the reply, so a closing word that also occurs before the value
    // makes the section count as missing.
    const std::size_t q = reply.find(close);
    if (q == std::string_view::npos || q < start) return std::nullopt;
    std::string_view value = reply.substr(start, q - start);
    if (bufferSize == 0) return std::string();
    // Keeps what a char buffer of bufferSize would hold as a C string: one byte is left for the
    // terminator, and the text ends at the first NUL.
    value = value.substr(0, bufferSize - 1);
    value = value.substr(0, value.find('\0'));
    return std::string(value);
}

// Reads leading digits as atoi does: " 12ab" gives 12, and text without digits gives 0.
int ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // The negative limit is one larger, so INT_MIN itself can be reached. Stopping there also
    // keeps `value` from overflowing on long input: "-9999999999" ends as INT_MIN.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<int> ReadNumber(std::string_view reply, std::string_view open,
                              std::string_view close) {
    std::optional<std::string> text = ReadSection(reply, open, close);
    if (!text) return std::nullopt;
    return ParseDecimal(*text);
}

NoticeReply ParseNoticeReply(std::string_view reply) {
    NoticeReply parsed;
    // "notice" closes the version and opens the notice text, so a reply without that word yields
    // neither.
    parsed.version = ReadNumber(reply, "Version", "notice");
    parsed.notice = ReadSection(reply, "notice", "End", kNoticeBuffer);
    return parsed;
}

std::string_view LoginCodeText(LoginCode code) {
    for (const CodeName& entry : kLoginCodes) {
        if (entry.code == code) return entry.text;
    }
    // LoginCode::None has no table entry and gives an empty text.
    return {};
}

AccountReply ParseAccountReply(std::string_view reply) {
    AccountReply parsed;
    parsed.code = ReadLoginCode(reply);
    parsed.gameMoney = ReadNumber(reply, "GameMoney", "GameMoneyEnd");
    for (std::size_t i = 0; i < parsed.items.size(); ++i) {
        parsed.items[i] = ReadNumber(reply, kItemTags[i], kItemTags[i + 1]);
    }
    const std::size_t empty = reply.find("itemempty");
    parsed.itemEmpty = empty != std::string_view::npos && empty > 0;
    return parsed;
}

GameDataReply ParseGameDataReply(std::string_view reply) {
    GameDataReply parsed;
    for (int n = 1; n <= kRecordSlots; ++n) {
        const std::string game = "game0" + std::to_string(n);
        const std::string point = "point" + std::to_string(n);
        const std::string round = "round" + std::to_string(n);
        // The point tag ends the first number and starts the second: "xgame01120point13round1"
        // gives 120 points and round 3 for slot 0.
        parsed.point[n - 1] = ReadNumber(reply, game, point);
        parsed.round[n - 1] = ReadNumber(reply, point, round);
    }
    return parsed;
}

PurchaseReply ParsePurchaseReply(std::string_view reply) {
    return {ReadNumber(reply, "GameMoney", "GameMoneyEnd")};
}

}  // namespace wire
