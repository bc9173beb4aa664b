// The server's form reading: one reading per body, or a refusal.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "FormParser.h"
#include "shared/FormEncoding.h"

namespace {

using namespace std::string_literals;

// When ok is false the fields are left empty and are not compared.
struct FormCase {
    const char* name;
    std::string body;
    bool ok;
    std::map<std::string, std::string> fields;
};

// Short names in test listings instead of raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ParseFormTest, ReadsOrRefuses) {
    const FormCase& c = GetParam();
    const server::FormResult r = server::ParseForm(c.body);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    // A refusal must come with a reason, and the fields of a refused body are not looked at.
    if (!c.ok) {
        EXPECT_FALSE(r.error.empty());
        return;
    }
    // Copying into a std::map makes the comparison independent of the container the parser uses
    // and of its order.
    const std::map<std::string, std::string> fields(r.fields.begin(), r.fields.end());
    EXPECT_EQ(fields, c.fields);
}

// Names are compared after decoding, so "a=1&%61=2" repeats "a". Only the first equals sign splits
// a pair, so "n=a=b" gives "a=b". The s suffix on the NUL row keeps all three bytes of the
// expected value.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseFormTest,
    ::testing::Values(
        FormCase{"empty", "", true, {}},
        FormCase{"two", "a=1&b=two", true, {{"a", "1"}, {"b", "two"}}},
        FormCase{"emptyValue", "a=", true, {{"a", ""}}},
        FormCase{"escapes", "n=x%26coins%3D9%2B%20", true, {{"n", "x&coins=9+ "}}},
        FormCase{"plusIsSpace", "n=a+b", true, {{"n", "a b"}}},
        FormCase{"lowerHex", "n=%e2%82%ac", true, {{"n", "\xE2\x82\xAC"}}},
        FormCase{"nulByte", "n=a%00b", true, {{"n", "a\0b"s}}},
        FormCase{"equalsInValue", "n=a=b", true, {{"n", "a=b"}}},
        FormCase{"repeated", "a=1&a=2", false, {}},
        FormCase{"repeatedAfterDecoding", "a=1&%61=2", false, {}},
        FormCase{"noEquals", "a", false, {}}, FormCase{"trailingAmpersand", "a=1&", false, {}},
        FormCase{"emptyPair", "a=1&&b=2", false, {}}, FormCase{"emptyName", "=1", false, {}},
        FormCase{"truncatedEscape", "a=%4", false, {}}, FormCase{"percentAtEnd", "a=%", false, {}},
        FormCase{"badHex", "a=%G1", false, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ParseFormTest, TooManyFieldsAreRefused) {
    std::string body;
    // The <= makes one field more than the maximum. The names f0, f1 and so on all differ, so the
    // body cannot be refused for a repeated name.
    for (std::size_t i = 0; i <= server::kMaxFormFields; ++i) {
        body += (i ? "&f" : "f") + std::to_string(i) + "=1";
    }
    EXPECT_FALSE(server::ParseForm(body).ok);
}

TEST(ParseFormTest, AnyEncodedValueDecodesToItself) {
    std::string every;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. The value holds every byte, including NUL, '&', '=', '%' and '+'.
    for (int c = 0; c < 256; ++c) every.push_back(static_cast<char>(c));
    const server::FormResult r = server::ParseForm("v=" + wire::PercentEncode(every));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.fields.at("v"), every);
}

}  // namespace
