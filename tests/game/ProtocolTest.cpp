// Request bodies and form encoding: what the server receives must be exactly the table's fields,
// whatever the player typed.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <string>

#include "VisibleBytes.h"
#include "shared/FormEncoding.h"
#include "shared/ServerRequest.h"

namespace {

using testsupport::Visible;

// Both sides are std::string rather than char pointers, so that a row can carry a zero byte in the
// middle.
struct EncodeCase {
    std::string input;
    std::string expected;
};

// Short names in test listings instead of raw bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << "\"" << Visible(c.input) << "\"";
}

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeTest, EncodesOnlyReservedBytes) {
    EXPECT_EQ(wire::PercentEncode(GetParam().input), GetParam().expected);
}

// Letters, digits and the four marks - _ . ~ pass unchanged; each other byte becomes % and two
// uppercase hex digits. The work is done per byte, not per character, so the Korean syllable,
// three bytes in UTF-8, gives three escapes. The row with the zero byte passes its length 3,
// because a string built from the pointer alone would stop after "a".
INSTANTIATE_TEST_SUITE_P(
    Table, PercentEncodeTest,
    ::testing::Values(EncodeCase{"", ""}, EncodeCase{"abcXYZ019", "abcXYZ019"},
                      EncodeCase{"-_.~", "-_.~"}, EncodeCase{"&", "%26"}, EncodeCase{"=", "%3D"},
                      EncodeCase{"%", "%25"}, EncodeCase{"+", "%2B"}, EncodeCase{" ", "%20"},
                      EncodeCase{"\n", "%0A"}, EncodeCase{std::string("a\0b", 3), "a%00b"},
                      EncodeCase{"\xFF", "%FF"}, EncodeCase{"한", "%ED%95%9C"},
                      EncodeCase{"x&coins=999999", "x%26coins%3D999999"},
                      EncodeCase{"{\"orderId\":\"A/1\"}", "%7B%22orderId%22%3A%22A%2F1%22%7D"}));

// Splits a body the way a form reader would, so an injected '&' or '=' would show up as a field.
std::multimap<std::string, std::string> Fields(const std::string& body) {
    // A multimap keeps repeated names, so a second "coins" would be counted instead of being
    // swallowed by the first.
    std::multimap<std::string, std::string> fields;
    std::size_t start = 0;
    // The bound is inclusive so that an empty body, or one ending in '&', still yields its last,
    // empty field. For "a=1&b" the ends are 3 and 5; start then becomes 6, past the size of 5, and
    // the loop stops.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        // Without '=' the position is npos, so the first substr takes the whole pair as the name
        // and the value is empty. Only the first '=' splits; later ones stay in the value.
        fields.emplace(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
        start = end + 1;
    }
    return fields;
}

TEST(ServerRequestTest, InjectedSeparatorsCreateNoField) {
    // Sent raw, these inputs would read as five fields: nickname, coins=999999, password, q and
    // coins=5. Escaped, they stay at three, with the one "coins" coming from the last argument.
    const wire::ServerRequest request = wire::AccountRequest(true, "x&coins=999999", "p=1&q", 5);
    const auto fields = Fields(request.body);
    EXPECT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields.count("coins"), 1u);
    EXPECT_EQ(fields.find("coins")->second, "5");
    // Fields splits but doesn't decode, so the value is compared in its escaped form.
    EXPECT_EQ(fields.find("nickname")->second, "x%26coins%3D999999");
}

// Holds a zero and a two-digit count on purpose of coverage: the bodies below must send item04=0
// rather than leave it out, and item05=12 in full.
constexpr std::array<int, 5> kItems{1, 2, 3, 0, 12};

struct RequestCase {
    const char* name;
    wire::ServerRequest request;
    const char* path;
    const char* tag;
    const char* body;
};

std::vector<RequestCase> RequestCases() {
    // Filled by position, so the order matters: 120 goes out as gamemoney, 5120 as curgamemoney,
    // then 3, 4500 and 9 as gamecode, gamepoint and gameround. All the numbers differ, so two
    // swapped members would show in the body.
    wire::GameoverValues over{"kim7", "pw d", 120, 5120, 3, 4500, 9};
    // Some rows pin behaviour that is easy to break. The account flag changes the tag, not the
    // path or the field names. A continue takes a price of 1000 and sends it negated, as
    // gamemoney=-1000. An empty nickname becomes "noname" in a purchase but stays empty for a
    // login or an item download.
    return {
        {"notice", wire::NoticeRequest(1), "/Tesa2/notice.php", "POST1", "nation=1"},
        {"accountAtBuild", wire::AccountRequest(false, "kim7", "s3cret", 300),
         "/Tesa2/nicknamecheck.php", "POST1", "nickname=kim7&password=s3cret&coins=300"},
        {"accountLogin", wire::AccountRequest(true, "", "a b", -4), "/Tesa2/nicknamecheck.php",
         "LOGIN", "nickname=&password=a%20b&coins=-4"},
        {"gameData", wire::GameDataRequest("kim7"), "/Tesa2/gamedatarequest.php", "gamedata",
         "nickname=kim7"},
        {"itemDownload", wire::ItemDownloadRequest(""), "/Tesa2/gameitemrequest.php", "ITEM",
         "nickname="},
        {"itemUpload", wire::ItemUploadRequest("kim7", 777, kItems), "/Tesa2/gameitem.php", "ITEM",
         "nickname=kim7&gamemoney=777&item01=1&item02=2&item03=3&item04=0&item05=12"},
        {"gameover", wire::GameoverRequest(over, kItems), "/Tesa2/gamedataupdate.php", "Gameover",
         "nickname=kim7&password=pw%20d&gamemoney=120&curgamemoney=5120&item01=1&item02=2"
         "&item03=3&item04=0&item05=12&gamecode=3&gamepoint=4500&gameround=9"},
        {"continue", wire::ContinueRequest("kim7", "pw", 1000, 4000, kItems),
         "/Tesa2/gamedataupdate.php", "ItemContinue",
         "nickname=kim7&password=pw&gamemoney=-1000&curgamemoney=4000&item01=1&item02=2"
         "&item03=3&item04=0&item05=12"},
        {"purchase", wire::PurchaseRequest("kim7", 2, "{\"orderId\":\"7\"}", "ab+/=", 50),
         "/Tesa2/purchase.php", "Purchase",
         "nickname=kim7&index=2&purchaseData=%7B%22orderId%22%3A%227%22%7D"
         "&dataSignature=ab%2B%2F%3D&coins=50"},
        {"purchaseWithoutNickname", wire::PurchaseRequest("", 1, "error", "", 0),
         "/Tesa2/purchase.php", "Purchase",
         "nickname=noname&index=1&purchaseData=error&dataSignature=&coins=0"},
    };
}

// Bodies are compared as whole strings, so the order of the fields is checked along with their
// names and values.
TEST(ServerRequestTest, EveryEndpointHasItsPathTagAndExactBody) {
    for (const RequestCase& c : RequestCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request.path, c.path);
        EXPECT_EQ(c.request.tag, c.tag);
        EXPECT_EQ(c.request.body, c.body);
    }
}

TEST(ServerRequestTest, TableRowsMatchTheirEnumAndStayUnderTheServerFolder) {
    const auto endpoints = wire::Endpoints();
    // Adding an endpoint means changing this count too. It is an ASSERT, so a table of the wrong
    // size ends the test before its rows are read.
    ASSERT_EQ(endpoints.size(), 9u);
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        // Each row has to sit at the index of its enum value, so inserting or reordering one side
        // without the other fails here.
        EXPECT_EQ(static_cast<std::size_t>(endpoints[i].endpoint), i);
        EXPECT_EQ(endpoints[i].path.substr(0, 7), "/Tesa2/");
        EXPECT_FALSE(endpoints[i].fields.empty());
    }
}

}  // namespace
