/*
 * Turns the open boxes and pressable items of a dump into script lines that press a button and
 * then wait. answerBoxes settles on the first open box it can answer, choosing yes or no by the
 * box's type or the coins it shows, while closeResults handles the result panel from the menus
 * alone. Nothing is remembered between dumps.
 */
#include "Boxes.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace desktop::autoplay {
namespace {

constexpr int kRoundBox = 4;
// The offer to buy coins with money when a price is short: a bot pays only with coins it won.
constexpr int kCoinShopOffer = 19;
constexpr int kContinueCard = 10;
constexpr const char* kTake = "Item/yeson.png";
constexpr const char* kDecline = "Item/noon.png";
constexpr const char* kResultOk = "Button/yeson.png";

Lines press(const std::string& picture, double settleSeconds) {
    Lines pressLine, waitLine;
    pressLine["press"] = picture;
    waitLine["wait"] = settleSeconds;
    return Lines::array({pressLine, waitLine});
}

// The OK (or the no) of an open message box among the pressable items: a player presses what is
// shown.
std::optional<std::string> messageBoxButton(const Dump& dump, bool no) {
    // The leading slash makes the whole file name match, not just its ending.
    const std::string_view button = no ? "/noon.png" : "/yeson.png";
    for (const Dump& item : dump["menus"]) {
        const std::string& picture = item["picture"].get_ref<const std::string&>();
        if (picture.starts_with("Messagebox/") && picture.ends_with(button)) return picture;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Lines> closeResults(const Dump& dump) {
    // Looking up an absent key in a const JSON object is undefined, so this check comes first.
    if (!dump.contains("menus")) return std::nullopt;
    for (const Dump& item : dump["menus"]) {
        if (item.value("picture", "") != kResultOk) continue;
        Lines look;
        look["wait"] = kResultLookSeconds;
        Lines lines = press(kResultOk, 0.5);
        // The look goes in front: wait 3 s, press, wait 0.5 s.
        lines.insert(lines.begin(), look);
        return lines;
    }
    return std::nullopt;
}

bool readContinueOffer(const std::string& text, int& coins, int& price) {
    int found[2] = {0, 0};
    int count = 0;
    for (std::size_t i = 0; i < text.size() && count < 2;) {
        // isdigit is undefined for negative values, hence the cast for bytes above 127.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        long value = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            value = std::min(value * 10 + (text[i] - '0'), 1000000000L);
        found[count++] = int(value);
    }
    // The outputs are written only once both numbers are found, so a failed read leaves them
    // untouched.
    if (count < 2) return false;
    coins = found[0];
    price = found[1];
    return true;
}

std::optional<BoxAnswer> answerBoxes(const Dump& dump) {
    for (const Dump& box : dump["boxes"]) {
        if (box["open"] != true) continue;
        if (box["box"] == "item" && box["type"] == kContinueCard) {
            int coins = 0, price = 0;
            BoxAnswer answer;
            answer.continueOffered = true;
            // An unreadable offer is declined like one too dear; 300 coins against a price of 300
            // still takes it.
            answer.continueTaken =
                readContinueOffer(box["text"].get<std::string>(), coins, price) && coins >= price;
            answer.lines = press(answer.continueTaken ? kTake : kDecline, 0.5);
            return answer;
        }
        if (box["box"] != "message") continue;
        // A message box whose button is not among the menus is passed over, and the next box is
        // tried.
        if (const auto ok = messageBoxButton(dump, box["type"] == kCoinShopOffer)) {
            BoxAnswer answer;
            // The round box's OK starts the round after a short count-in.
            answer.lines = press(*ok, box["type"] == kRoundBox ? 1.2 : 0.1);
            return answer;
        }
    }
    return std::nullopt;
}

}  // namespace desktop::autoplay
