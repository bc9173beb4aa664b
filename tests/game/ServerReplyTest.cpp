// Reply reading: the section rule, decimal conversion and the four reply kinds, including the
// edge cases where a careless reader would set a value, or read past the received bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "VisibleBytes.h"
#include "shared/ServerReply.h"

namespace {

using testsupport::Visible;

using namespace std::string_literals;

// An empty optional means that no section was found. An empty string means that the section is
// there with nothing in it, and the two must stay distinct because callers keep or replace a value
// on that basis.
struct SectionCase {
    const char* name;
    std::string reply;
    const char* open;
    const char* close;
    std::optional<std::string> expected;
};

// Short names in test listings instead of raw bytes.
void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadSectionTest : public ::testing::TestWithParam<SectionCase> {};

// Comparing optionals checks presence and content together: a missing section never equals an
// empty one.
TEST_P(ReadSectionTest, FollowsTheSectionRule) {
    const SectionCase& c = GetParam();
    EXPECT_EQ(wire::ReadSection(c.reply, c.open, c.close), c.expected);
}

// Most replies start with a newline because an open word at offset 0 counts as not found. In
// "\nGameMoney42GameMoneyEnd" the open word is at 1, the value starts at 10 and the close word at
// 12, which leaves "42". The close word is searched from the start of the reply, so in
// closeBeforeOpen the End2 at offset 1 is the one found; it lies before End1 and the later End2
// does not rescue the section. Values stop at a NUL and are cut to 127 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadSectionTest,
    ::testing::Values(
        SectionCase{"plain", "\nGameMoney42GameMoneyEnd", "GameMoney", "GameMoneyEnd", "42"},
        SectionCase{"openAtFirstByte", "GameMoney42GameMoneyEnd", "GameMoney", "GameMoneyEnd",
                    std::nullopt},
        SectionCase{"firstOccurrenceAtZeroCountsEvenIfRepeated",
                    "GameMoney1GameMoneyEnd GameMoney2GameMoneyEnd", "GameMoney", "GameMoneyEnd",
                    std::nullopt},
        SectionCase{"noOpen", "\n42GameMoneyEnd", "GameMoney", "GameMoneyEnd", std::nullopt},
        SectionCase{"noClose", "\nGameMoney42", "GameMoney", "GameMoneyEnd", std::nullopt},
        SectionCase{"closeBeforeOpen", "\nEnd2 End1 7 End2", "End1", "End2", std::nullopt},
        SectionCase{"closeRightAfterOpen", "\nEnd1End2", "End1", "End2", ""},
        SectionCase{"closeSearchedFromStart", "\nnoticehelloEnd", "notice", "End", "hello"},
        SectionCase{"closeInsideOpenWord", "\nitemdata5End1", "itemdataEnd", "End1", std::nullopt},
        SectionCase{"valueEndsAtNul",
                    "\nGameMoney12\0"
                    "99GameMoneyEnd"s,
                    "GameMoney", "GameMoneyEnd", "12"},
        SectionCase{"cutTo127", "\nA"s + std::string(300, 'x') + "B", "A", "B",
                    std::string(127, 'x')},
        SectionCase{"exactly127", "\nA"s + std::string(127, 'y') + "B", "A", "B",
                    std::string(127, 'y')}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Text and the int it must give. Text without a leading number gives 0, so a result of 0 does not
// tell bad text from a real zero.
struct DecimalCase {
    std::string text;
    int expected;
};

void PrintTo(const DecimalCase& c, std::ostream* os) {
    *os << "\"" << Visible(c.text) << "\"";
}

class ParseDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimalTest, ConvertsLikeAtoi) {
    EXPECT_EQ(wire::ParseDecimal(GetParam().text), GetParam().expected);
}

// Leading white space and one sign are accepted, and reading stops at the first other character:
// "12ab3" gives 12, while "- 5" and "--5" give 0 because no digit follows the sign. Values beyond
// int stop at its limits. The lowest int is written as -2147483647 - 1 because 2147483648 does not
// fit an int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(Table, ParseDecimalTest,
                         ::testing::Values(DecimalCase{"", 0}, DecimalCase{"abc", 0},
                                           DecimalCase{"123", 123}, DecimalCase{"  \t\n42", 42},
                                           DecimalCase{"-17", -17}, DecimalCase{"+8", 8},
                                           DecimalCase{"12ab3", 12}, DecimalCase{"- 5", 0},
                                           DecimalCase{"--5", 0}, DecimalCase{"x 5", 0},
                                           DecimalCase{"007", 7},
                                           DecimalCase{"2147483647", 2147483647},
                                           DecimalCase{"99999999999999999999", 2147483647},
                                           DecimalCase{"-2147483648", -2147483647 - 1},
                                           DecimalCase{"-99999999999999999999", -2147483647 - 1}));

// The version lies between "Version" and "notice", and the text between "notice" and "End", so the
// word "notice" closes one section and opens the next.
TEST(NoticeReplyTest, WellFormedReplySetsVersionAndText) {
    const wire::NoticeReply r = wire::ParseNoticeReply("\nVersion12noticeServer is upEnd");
    EXPECT_EQ(r.version, 12);
    EXPECT_EQ(r.notice, "Server is up");
}

// Without "notice" the version section has no close word, so the 12 stays unread although its
// digits are there.
TEST(NoticeReplyTest, VersionWithoutNoticeWordReadsNothing) {
    const wire::NoticeReply r = wire::ParseNoticeReply("\nVersion12End");
    EXPECT_EQ(r.version, std::nullopt);
    EXPECT_EQ(r.notice, std::nullopt);
}

TEST(NoticeReplyTest, LongNoticeIsCutTo1023Bytes) {
    const std::string text(2000, 'n');
    // The notice has a larger limit than the 127 bytes of a plain section read: of 2000 bytes the
    // first 1023 remain.
    const wire::NoticeReply r = wire::ParseNoticeReply("\nVersion3notice" + text + "End");
    ASSERT_TRUE(r.notice.has_value());
    EXPECT_EQ(*r.notice, text.substr(0, 1023));
}

TEST(NoticeReplyTest, NoticeEndsAtTheFirstEndAnywhere) {
    // The search for "End" does not look at word borders, so the one inside "WeekEnd" closes the
    // text and " sale " is dropped.
    const wire::NoticeReply r = wire::ParseNoticeReply("\nVersion3noticeWeekEnd sale End");
    EXPECT_EQ(r.notice, "Week");
}

TEST(NoticeReplyTest, EmptyReplyReadsNothing) {
    const wire::NoticeReply r = wire::ParseNoticeReply("");
    EXPECT_EQ(r.version, std::nullopt);
    EXPECT_EQ(r.notice, std::nullopt);
}

// Neighbouring counts share their marker words: End1 closes the first count and opens the second.
// "End12End2" is therefore the word End1, the value 2 and the word End2, not the number 12. The
// fifth count runs from End4 to itemdataEnd.
const std::string kFullAccount =
    "\nID LIGameMoney5300GameMoneyEnditemdata1End12End23End34End45itemdataEnd";

TEST(AccountReplyTest, FullReplyGivesCodeCoinsAndFiveCounts) {
    const wire::AccountReply r = wire::ParseAccountReply(kFullAccount);
    EXPECT_EQ(r.code, wire::LoginCode::LoggedIn);
    EXPECT_EQ(r.gameMoney, 5300);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.items[i], i + 1) << i;
    EXPECT_FALSE(r.itemEmpty);
}

struct CodeCase {
    std::string reply;
    wire::LoginCode expected;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << Visible(c.reply);
}

class LoginCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(LoginCodeTest, ReadsTwoBytesThreeAfterId) {
    EXPECT_EQ(wire::ParseAccountReply(GetParam().reply).code, GetParam().expected);
}

// "ID" may stand at the first byte here, unlike the open word of a section. The s suffix keeps the
// NUL in the third reply, which a plain literal would end at. In "\nIDNL" the separator is
// missing, so the offset falls on the L with nothing after it and the result is None. Unknown
// codes, lower-case "id" and cut-off replies give None as well.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginCodeTest,
    ::testing::Values(
        CodeCase{"\nID NL", wire::LoginCode::WrongPassword},
        CodeCase{"\nID:LI", wire::LoginCode::LoggedIn},
        CodeCase{"ID\0IS"s, wire::LoginCode::Created},
        CodeCase{"\nIDxNSGameMoney1GameMoneyEnd", wire::LoginCode::CreateFailed},
        CodeCase{"\nID OK", wire::LoginCode::None}, CodeCase{"\nIDNL", wire::LoginCode::None},
        CodeCase{"\nid LI", wire::LoginCode::None}, CodeCase{"\nID L", wire::LoginCode::None},
        CodeCase{"\nID ", wire::LoginCode::None}, CodeCase{"\nID", wire::LoginCode::None},
        CodeCase{"ID", wire::LoginCode::None}, CodeCase{"", wire::LoginCode::None}));

TEST(AccountReplyTest, IdAtTheVeryEndReadsNothingBeyondTheBytes) {
    // The code would lie past the received bytes; the reply is a view into a longer buffer whose
    // hidden tail holds a valid code, so a reader that overruns would find it.
    const std::string buffer = "\nGameMoney9GameMoneyEndID LI";
    // Dropping three bytes removes " LI" from the view, so it ends right after "ID" while the
    // buffer behind it still holds a code.
    const std::string_view reply(buffer.data(), buffer.size() - 3);
    const wire::AccountReply r = wire::ParseAccountReply(reply);
    EXPECT_EQ(r.code, wire::LoginCode::None);
    EXPECT_EQ(r.gameMoney, 9);

    // The same bytes alone on the heap, so the sanitizer build sees any read past them.
    const auto exact = std::make_unique<char[]>(reply.size());
    std::copy(reply.begin(), reply.end(), exact.get());
    // The length has to be passed along, since the copied bytes have no terminating NUL.
    EXPECT_EQ(wire::ParseAccountReply({exact.get(), reply.size()}).code, wire::LoginCode::None);
}

TEST(AccountReplyTest, WithoutIdCoinsAndItemsStillApply) {
    // The counts split as 9, End1 8, End2 7, End3 6, End4 5. Coins and items do not depend on a
    // login code being present.
    const wire::AccountReply r = wire::ParseAccountReply(
        "\nGameMoney77GameMoneyEnditemdata9End18End27End36End45itemdataEnd");
    EXPECT_EQ(r.code, wire::LoginCode::None);
    EXPECT_EQ(r.gameMoney, 77);
    EXPECT_EQ(r.items[0], 9);
    EXPECT_EQ(r.items[4], 5);
}

TEST(AccountReplyTest, EmptyItemSectionsGiveZero) {
    // Here "itemdata" is followed directly by End1, so the first count is empty and becomes 0, as
    // do the next three.
    const wire::AccountReply r =
        wire::ParseAccountReply("\nID LIitemdataEnd1End2End3End4itemdataEnd");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.items[i], 0) << i;
    // "itemdataEnd1" starts with the fifth count's close word, found before that section opens.
    EXPECT_EQ(r.items[4], std::nullopt);
    EXPECT_EQ(r.gameMoney, std::nullopt);
}

TEST(AccountReplyTest, EmptyLaterSectionsGiveZeroIncludingTheFifth) {
    // The 6 after "itemdata" keeps "itemdataEnd" from appearing early. The first match is then the
    // real one at the end, and the fifth count becomes 0 instead of staying unread.
    const wire::AccountReply r = wire::ParseAccountReply("\nitemdata6End1End2End3End4itemdataEnd");
    EXPECT_EQ(r.items[0], 6);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(r.items[i], 0) << i;
}

TEST(AccountReplyTest, MissingItemSectionLeavesOnlyThatCountUnread) {
    // End1 to End2 encloses the 5. The third count opens at End2 but finds no End3, so it stays
    // empty without disturbing the two before it.
    const wire::AccountReply r = wire::ParseAccountReply("\nitemdata4End15End2");
    EXPECT_EQ(r.items[0], 4);
    EXPECT_EQ(r.items[1], 5);
    EXPECT_EQ(r.items[2], std::nullopt);
    EXPECT_EQ(r.items[4], std::nullopt);
}

struct EmptyCase {
    std::string reply;
    bool expected;
};

// Long replies can share their opening bytes, so the size is printed too and tells them apart.
void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << Visible(c.reply.substr(0, 12)) << "/" << c.reply.size();
}

class ItemEmptyTest : public ::testing::TestWithParam<EmptyCase> {};

// The flag follows the same rule as an open word: a match at offset 0 does not count.
TEST_P(ItemEmptyTest, CountsOnlyAfterTheFirstByte) {
    EXPECT_EQ(wire::ParseAccountReply(GetParam().reply).itemEmpty, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ItemEmptyTest,
                         ::testing::Values(EmptyCase{"\nitemempty", true},
                                           EmptyCase{kFullAccount + "itemempty", true},
                                           EmptyCase{"itemempty", false},
                                           EmptyCase{"\nitemempt", false},
                                           EmptyCase{"\nItemempty", false}));

TEST(GameDataReplyTest, ReadsAllEightPairs) {
    // The newline keeps "game01" off offset 0, where it would not be found. For n = 3 the loop
    // appends "game03300point33round3": points 300, then the word point3, then round 3.
    std::string reply = "\n";
    for (int n = 1; n <= 8; ++n) {
        reply += "game0" + std::to_string(n) + std::to_string(n * 100) + "point" +
                 std::to_string(n) + std::to_string(n) + "round" + std::to_string(n);
    }
    const wire::GameDataReply r = wire::ParseGameDataReply(reply);
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(r.point[n - 1], n * 100) << n;
        EXPECT_EQ(r.round[n - 1], n) << n;
    }
}

TEST(GameDataReplyTest, AbsentEventsStayUnread) {
    // "game03" to "point3" encloses 250 and "point3" to "round3" encloses 7. Slots are one less
    // than the event number, so both land in slot 2.
    const wire::GameDataReply r = wire::ParseGameDataReply("\ngame03250point37round3");
    EXPECT_EQ(r.point[2], 250);
    EXPECT_EQ(r.round[2], 7);
    EXPECT_EQ(r.point[0], std::nullopt);
    EXPECT_EQ(r.round[7], std::nullopt);
}

TEST(GameDataReplyTest, RecordAtTheFirstByteIsNotRead) {
    // Only the points are lost: "game01" sits at offset 0, but "point1" further on is a valid open
    // word, so the round is still read as 7. The two halves of a record are read independently.
    const wire::GameDataReply r = wire::ParseGameDataReply("game0110point17round1");
    EXPECT_EQ(r.point[0], std::nullopt);
    EXPECT_EQ(r.round[0], 7);
}

TEST(PurchaseReplyTest, BalanceOnlyWhenItsSectionIsThere) {
    // A missing section gives an empty optional and not 0, so a rejected purchase cannot be taken
    // for a balance of nothing.
    EXPECT_EQ(wire::ParsePurchaseReply("\nGameMoney15000GameMoneyEnd").gameMoney, 15000);
    EXPECT_EQ(wire::ParsePurchaseReply("\nrejected").gameMoney, std::nullopt);
    EXPECT_EQ(wire::ParsePurchaseReply("").gameMoney, std::nullopt);
}

TEST(ServerReplyTest, ReplyTextKeepsEmbeddedNuls) {
    // Taking the vector as a C string would stop at the NUL and give 2 bytes. All 4 must remain,
    // since replies may carry NULs.
    const std::vector<char> data{'\n', 'G', '\0', 'x'};
    EXPECT_EQ(wire::ReplyText(data).size(), 4u);
}

}  // namespace
