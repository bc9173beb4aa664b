/*
 * Chooses Korean or English from an Accept-Language header and holds the page texts of both.
 * PickLanguage cuts the header into entries, keeps the highest weight seen for each of the two
 * languages and compares them at the end; TextsOf turns the result into a table. The tables are
 * constants, so the reference it returns stays valid and can be shared between threads.
 */
#include "site/SiteLanguage.h"

#include <cctype>
#include <charconv>
#include <string>

namespace server::site {

namespace {

// Filled by position: a text added to SiteTexts has to go in at the same place in both tables.
constexpr SiteTexts kEnglish{
    "en",
    "Tumblewick records",
    "All events",
    "Ranking mode",
    "Stage mode",
    "Rank",
    "Nickname",
    "Points",
    "Rounds cleared",
    "All clear",
    "Top",
    "No records yet",
    "Not played",
    "Records of ",
    "",
    "No player of that nickname",
    "No such page",
    "The records cannot be read right now. Please try again shortly.",
    {"Goal kick", "Can knock-down", "Basketball", "Golf", "Shooting", "Heading"}};

constexpr SiteTexts kKorean{"ko",
                            "텀블윅 기록",
                            "전체 종목",
                            "랭킹모드",
                            "스테이지모드",
                            "순위",
                            "닉네임",
                            "점수",
                            "클리어한 라운드",
                            "올 클리어",
                            "1위",
                            "아직 기록이 없습니다",
                            "기록 없음",
                            "",
                            " 님의 기록",
                            "그 닉네임의 플레이어가 없습니다",
                            "없는 페이지입니다",
                            "지금은 기록을 읽을 수 없습니다. 잠시 후 다시 시도해 주세요.",
                            {"골킥", "깡통 맞히기", "농구", "골프", "사격", "헤딩"}};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// q of one "tag;q=0.8" entry in thousandths; an unreadable q counts as 0 (not acceptable).
int QualityOf(std::string_view params) {
    const std::size_t q = params.find("q=");
    // Parameters without a q carry full weight, like a tag with no parameters.
    if (q == std::string_view::npos) return 1000;
    std::string_view value = Trim(params.substr(q + 2));
    double parsed = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (ec != std::errc() || parsed < 0 || parsed > 1) return 0;
    // Adding a half rounds to the nearest thousandth instead of cutting off: 0.8 gives 800 and
    // 0.9996 gives 1000.
    return static_cast<int>(parsed * 1000 + 0.5);
}

// `primary` must be lower case, since only the tag is folded. "ko" and "KO-kr" match "ko"; "kok"
// does not, because a longer tag must go on with a hyphen.
bool IsLanguage(std::string_view tag, std::string_view primary) {
    if (tag.size() < primary.size()) return false;
    for (std::size_t i = 0; i < primary.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tag[i])) != primary[i]) return false;
    return tag.size() == primary.size() || tag[primary.size()] == '-';
}

}  // namespace

Language PickLanguage(std::string_view header) {
    int korean = 0;
    int english = 0;
    bool koreanFirst = false;
    while (!header.empty()) {
        const std::size_t comma = header.find(',');
        const std::string_view entry = header.substr(0, comma);
        // Moves on before the entry is read, which is fine because both are views of the same
        // text; after the last entry the header is empty and the loop ends.
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
        const std::size_t semicolon = entry.find(';');
        const std::string_view tag = Trim(entry.substr(0, semicolon));
        const int q =
            semicolon == std::string_view::npos ? 1000 : QualityOf(entry.substr(semicolon));
        if (IsLanguage(tag, "ko") && q > korean) {
            korean = q;
            // Matters only for a tie at the end: it records that Korean reached its weight first.
            // "en;q=0.5,ko;q=0.8,en;q=0.8" ends at 800 each and gives Korean.
            koreanFirst = english == 0 || korean > english;
        } else if (IsLanguage(tag, "en") && q > english) {
            english = q;
        }
    }
    // Covers an empty header, one naming only other languages, and Korean refused with q=0.
    if (korean == 0) return Language::English;
    return korean > english || (korean == english && koreanFirst) ? Language::Korean
                                                                  : Language::English;
}

const SiteTexts& TextsOf(Language language) {
    return language == Language::Korean ? kKorean : kEnglish;
}

}  // namespace server::site
