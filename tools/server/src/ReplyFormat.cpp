/*
 * Builds reply fragments by plain concatenation, with words between the values to mark where each
 * ends. NoticeReplyText adds the leading byte itself; the other functions leave it to their
 * caller.
 */
#include "ReplyFormat.h"

namespace server {

std::string NoticeReplyText(int version, std::string_view notice) {
    std::string text(1, kLeadingByte);
    text += "Version" + std::to_string(version) + "notice";
    text += notice;
    text += "End";
    return text;
}

std::string LoginCodeText(std::string_view code) {
    std::string text = "ID ";
    text += code;
    return text;
}

std::string CoinsText(int coins) {
    return "GameMoney" + std::to_string(coins) + "GameMoneyEnd";
}

std::string ItemsText(const Account& account) {
    // One closing word per item, in item order: 1, 2, 3, 4, 5 gives
    // "itemdata1End12End23End34End45itemdataEnd".
    static constexpr const char* kCloses[kItemCount] = {"End1", "End2", "End3", "End4",
                                                        "itemdataEnd"};
    std::string text = "itemdata";
    for (int i = 0; i < kItemCount; ++i) text += std::to_string(account.items[i]) + kCloses[i];
    return text;
}

std::string RecordsText(const std::vector<Record>& records) {
    std::string text;
    for (const Record& r : records) {
        const std::string n = std::to_string(r.gameCode);
        // Game code 3 with 120 points and round 7 gives "game03120point37round3".
        text += "game0" + n + std::to_string(r.point) + "point" + n + std::to_string(r.round) +
                "round" + n;
    }
    return text;
}

}  // namespace server
