// The site's page pieces on their own: escaping, the language a browser asks for, ranks with
// ties and the stage record as the game's menu shows it.

#include <gtest/gtest.h>

#include "site/HtmlText.h"
#include "site/SiteLanguage.h"
#include "site/SitePages.h"

namespace {

using server::site::Language;

TEST(SitePagesTest, MarkupInTextBecomesCharacterReferences) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"kim7", "kim7"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a\"b'c", "a&quot;b&#39;c"},
        {"&lt;", "&amp;lt;"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(server::site::EscapeHtml(c.text), c.escaped) << c.text;
    EXPECT_EQ(server::site::PlayerPath("a/b <c>"), "/player/a%2Fb%20%3Cc%3E")
        << "one path segment, nothing that could end the attribute";
}

TEST(SitePagesTest, KoreanOnlyWhenTheBrowserRanksItAboveEnglish) {
    struct Case {
        const char* header;
        Language expected;
    };
    const Case cases[] = {
        {"", Language::English},
        {"ko-KR,ko;q=0.9", Language::Korean},
        {"KO", Language::Korean},
        {"en-US,en;q=0.9,ko;q=0.8", Language::English},
        {"ko;q=0.5, en;q=0.6", Language::English},
        {"fr, ko;q=0.3", Language::Korean},
        {"ko, en", Language::Korean},
        {"en, ko", Language::English},
        {"en;q=0.2, ko-KR;q=0.4", Language::Korean},
        {"kok", Language::English},
        {"ko;q=0", Language::English},
        {"ko;q=abc", Language::English},
        {",,;;q=,ko", Language::Korean},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server::site::PickLanguage(c.header), c.expected) << "'" << c.header << "'";
}

TEST(SitePagesTest, EqualValuesShareARankAndTheNextCountsEveryLineAbove) {
    struct Case {
        std::vector<int> values;
        std::vector<int> ranks;
    };
    const Case cases[] = {
        {{}, {}},
        {{9}, {1}},
        {{9, 7, 7, 5}, {1, 2, 2, 4}},
        {{3, 3, 3}, {1, 1, 1}},
        {{8, 6, 4, 4, 4, 1}, {1, 2, 3, 3, 3, 6}},
    };
    for (const Case& c : cases) {
        std::vector<server::RankedRecord> lines;
        for (int v : c.values) lines.push_back({"p" + std::to_string(v), v});
        EXPECT_EQ(server::site::CompetitionRanks(lines), c.ranks);
    }
}

TEST(SitePagesTest, StageRecordsShowTheRoundsClearedAndTheAllClear) {
    const auto& english = server::site::TextsOf(Language::English);
    const auto& korean = server::site::TextsOf(Language::Korean);
    EXPECT_EQ(server::site::RoundsText(english, 0), "0");
    EXPECT_EQ(server::site::RoundsText(english, 1), "0");
    EXPECT_EQ(server::site::RoundsText(english, 9), "8");
    EXPECT_EQ(server::site::RoundsText(english, 15), "14");
    EXPECT_EQ(server::site::RoundsText(english, 16), "15 (All clear)");
    EXPECT_EQ(server::site::RoundsText(korean, 16), "15 (올 클리어)");
}

TEST(SitePagesTest, APlayerPageListsEveryEventAndEscapesTheNickname) {
    const auto& texts = server::site::TextsOf(Language::English);
    const std::string html = server::site::PlayerPage(texts, "<i>x</i>", {{2, 340, 7}, {5, 0, 16}});
    EXPECT_EQ(html.find("<i>"), std::string::npos);
    EXPECT_NE(html.find("Records of &lt;i&gt;x&lt;/i&gt;"), std::string::npos);
    for (const char* shown : {"340", "6", "15 (All clear)", "Heading", "Not played"})
        EXPECT_NE(html.find(std::string(">") + shown + "<"), std::string::npos) << shown;
}

}  // namespace
