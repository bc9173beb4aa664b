/*
 * Decides when to buy and use item cards, going by what a dump of the screen shows. Small readers
 * turn label texts and picture names into numbers, and cards, viewRound, shownCoins and shownPrice
 * build on them. In the menu, MenuShop::step is called look after look and answers with one action
 * at a time, remembering between calls which card it is on. During play, itemToUse offers each
 * stocked card to the bot, and the two rule functions judge a card by its kind and the state of
 * the round.
 */
#include "desktop/autoplay/Items.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "Looks.h"

namespace desktop::autoplay {
namespace {

// The digits at the front of `text` as a number, with how many characters they took; none when
// it starts with no digit or the number does not fit.
std::optional<std::pair<int, std::size_t>> leadingNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a minus sign, so negative values are turned away here. It skips no
    // leading spaces, so " 12" gives none while "12 / 20" gives 12 with 2 characters taken.
    if (error != std::errc() || end == text.data() || value < 0) return std::nullopt;
    return std::pair{value, std::size_t(end - text.data())};
}

// The number right after `marker` in `text`.
std::optional<int> numberAfter(std::string_view text, std::string_view marker) {
    // Only the first place the marker occurs is tried.
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    const auto number = leadingNumber(text.substr(at + marker.size()));
    return number ? std::optional(number->first) : std::nullopt;
}

// The kind of an item card's picture, "Item/item0K.png" with K from 1 to 6.
std::optional<int> cardKind(std::string_view picture) {
    constexpr std::string_view kFront = "Item/item0", kBack = ".png";
    // The length test leaves room for exactly one character between front and back, so a name with
    // two digits there is refused.
    if (picture.size() != kFront.size() + 1 + kBack.size() || !picture.starts_with(kFront) ||
        !picture.ends_with(kBack))
        return std::nullopt;
    const char kind = picture[kFront.size()];
    return kind >= '1' && kind <= '6' ? std::optional(kind - '0') : std::nullopt;
}

// The coin counter's own spacing: "     %d  ".
std::optional<int> coinCounter(std::string_view text) {
    constexpr std::string_view kFront = "     ", kBack = "  ";
    if (!text.starts_with(kFront) || !text.ends_with(kBack)) return std::nullopt;
    // Five or six spaces alone pass both tests above although front and back overlap. The
    // subtraction then wraps to a huge count, substr stops at the end of the text, and the middle
    // holds no digit, so the result is none.
    const std::string_view middle =
        text.substr(kFront.size(), text.size() - kFront.size() - kBack.size());
    const auto number = leadingNumber(middle);
    // The digits must fill the whole middle: "     120  " gives 120, but any other character
    // between the spaces gives none.
    return number && number->second == middle.size() ? std::optional(number->first) : std::nullopt;
}

// Tries the English label first, then the Korean one.
std::optional<int> priceOf(std::string_view text) {
    if (const auto price = numberAfter(text, "Price : ")) return price;
    return numberAfter(text, "가격 : ");
}

// A list section of the dump; an empty one when the dump holds none.
const Dump& section(const Dump& dump, const char* name) {
    // Static, so the reference returned for a missing section stays valid after the call.
    // Otherwise the reference points into the dump, which must outlive it.
    static const Dump kNone = Dump::array();
    const auto found = dump.find(name);
    return found != dump.end() && found->is_array() ? *found : kNone;
}

// A rect is x, y, width, height: [100, 50, 40, 60] has its centre at x 120 and y 80.
float centreX(const Dump& entry) {
    return entry["rect"][0].get<float>() + entry["rect"][2].get<float>() / 2;
}
float centreY(const Dump& entry) {
    return entry["rect"][1].get<float>() + entry["rect"][3].get<float>() / 2;
}

// The number a card's count label shows: the label drawn on the card's picture.
int countOn(const Dump& layout, std::size_t card) {
    for (const Dump& entry : layout) {
        // A label names its parent by position in the layout, so `card` must be an index into this
        // same unfiltered list.
        if (entry["kind"] != "label" || entry["parent"] != card) continue;
        if (const auto number = leadingNumber(entry["text"].get_ref<const std::string&>()))
            return number->first;
    }
    return 0;
}

std::vector<ShownCard> cards(const Dump& dump, bool inMenu) {
    std::vector<ShownCard> found;
    const Dump& layout = section(dump, "layout");
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const Dump& entry = layout[i];
        if (entry["kind"] != "sprite" || !entry["picture"].is_string()) continue;
        const auto kind = cardKind(entry["picture"].get_ref<const std::string&>());
        if (!kind) continue;
        // The menu's cards lie on its panel; the in-play row stands on the pitch itself.
        if (entry["parent"].is_null() == inMenu) continue;
        found.push_back({*kind, countOn(layout, i), centreX(entry), centreY(entry)});
    }
    return found;
}

// The first label that `read` can make a number of wins, so each reader has to be strict enough to
// refuse the other labels.
std::optional<int> labelNumber(const Dump& dump, std::optional<int> (*read)(std::string_view)) {
    for (const Dump& label : section(dump, "labels"))
        if (const auto number = read(label["text"].get_ref<const std::string&>())) return number;
    return std::nullopt;
}

bool menuShown(const Dump& dump) {
    for (const Dump& item : section(dump, "menus"))
        if (item["picture"] == "Button/startbtn.png") return true;
    return false;
}

int stockOf(const std::vector<ShownCard>& shown, int kind) {
    for (const ShownCard& card : shown)
        if (card.kind == kind) return card.count;
    // -1 tells a card that is not shown from one shown with a count of 0.
    return -1;
}

}  // namespace

bool usualItemUse(int kind, const RoundView& round) {
    // A round whose score line shows no target (the can knock-down's, over once every can is
    // down) is unmet while it is played.
    if (round.target > 0 && round.shortBy() == 0) return false;
    // Kind 1 is for time running out with balls left, kind 2 for balls running out with time left.
    // With 2 seconds and 3 balls kind 1 is used; with 5 seconds and 1 ball kind 2 is.
    switch (kind) {
        case 1:
            return round.seconds <= 2 && round.balls >= 2;
        case 2:
            return round.balls <= 1 && round.seconds >= 4;
        default:
            return false;
    }
}

bool slidingGoalItemUse(int kind, const RoundView& round, const Dump& dump,
                        const SlidingGoalItems& rule) {
    // Gates kinds 3 to 5 only; the other kinds fall through to the usual rule, whatever this says.
    const bool worth = round.atRisk(rule.perBall) && round.balls >= rule.fewestBalls;
    bool guards = false;
    for (const Dump& body : section(dump, "bodies"))
        guards = guards || drawnWith(body, rule.guardPicture);
    switch (kind) {
        case 3:
            // A kind is held back while its earlier effect still runs, here and for kinds 4 and 5,
            // so that no card is spent on top of another of its kind.
            return worth && round.pauseLeft == 0 && round.round >= rule.firstPauseRound;
        case 4:
            return worth && round.bonusBalls == 0;
        case 5:
            return worth && round.clearLeft == 0 && guards;
        default:
            return usualItemUse(kind, round);
    }
}

std::vector<ShownCard> playCards(const Dump& dump) {
    return cards(dump, false);
}

std::vector<ShownCard> menuCards(const Dump& dump) {
    return cards(dump, true);
}

std::optional<int> shownCoins(const Dump& dump) {
    return labelNumber(dump, coinCounter);
}

std::optional<int> shownPrice(const Dump& dump) {
    return labelNumber(dump, priceOf);
}

bool selected(const Dump& dump, const ShownCard& card) {
    for (const Dump& entry : section(dump, "layout")) {
        if (entry["kind"] != "sprite" || entry["picture"] != "Item/select.png") continue;
        // The first selection mark in the layout decides. Centres are compared with 2 points of
        // leeway on each axis, as the mark and the card may differ in size.
        return std::fabs(centreX(entry) - card.x) < 2 && std::fabs(centreY(entry) - card.y) < 2;
    }
    return false;
}

RoundView viewRound(const Dump& dump) {
    RoundView view;
    view.round = counter(dump, "m_iRound");
    view.balls = counter(dump, "m_iBall");
    view.seconds = counter(dump, "m_iTime");
    view.itemsUsed = counter(dump, "m_iUseItem");
    view.bonusBalls = counter(dump, "m_iBonusBall");
    // Both times keep their initial values when the dump has no event object.
    if (const auto event = dump.find("event"); event != dump.end() && event->is_object()) {
        view.pauseLeft = event->value("m_fPauseTime", 0.0f);
        view.clearLeft = event->value("m_fClearTime", 0.0f);
    }
    for (const Dump& label : section(dump, "labels")) {
        const std::string_view text = label["text"].get_ref<const std::string&>();
        constexpr std::string_view kPoints = "Point : ", kTarget = " / ";
        const std::size_t at = text.find(kPoints);
        if (at == std::string_view::npos) continue;
        const auto points = leadingNumber(text.substr(at + kPoints.size()));
        if (!points) continue;
        // For "Point : 15 / 20" the points are 15, the rest is " / 20" and the target 20. A label
        // with points but no target is passed over, so both fields keep their initial values if no
        // label has the two.
        const std::string_view rest = text.substr(at + kPoints.size() + points->second);
        if (!rest.starts_with(kTarget)) continue;
        const auto target = leadingNumber(rest.substr(kTarget.size()));
        if (!target) continue;
        view.points = points->first;
        view.target = target->first;
        break;
    }
    return view;
}

Lines tapAt(float x, float y) {
    Lines tap;
    tap["tap"] = {x, y};
    Lines lines = waitFrames(2);
    // The tap must come before the wait, so that the frames pass after it.
    lines.insert(lines.begin(), tap);
    return lines;
}

// Works in two states. With selecting_ at 0 it looks for the next card below its wanted count and
// taps it; otherwise it judges the card tapped earlier and buys one at a time. When every entry is
// done it presses start. Away from the menu it returns nothing and leaves its state alone.
std::optional<Lines> MenuShop::step(const Dump& dump) {
    if (!menuShown(dump)) return std::nullopt;
    const std::vector<ShownCard> shown = menuCards(dump);
    const int coins = shownCoins(dump).value_or(0);
    if (selecting_ != 0) {
        const int kind = selecting_;
        const int have = stockOf(shown, kind);
        // A buy the counter did not follow (not on sale after all) ends this card's shopping.
        const bool stuck = countBeforeBuy_ >= 0 && have <= countBeforeBuy_;
        // A rise since the last press is what proves a buy: 2 before and 3 now adds one to the
        // tally. Right after the tap countBeforeBuy_ is -1, so nothing is judged yet. Kinds start
        // at 1, hence the shifted index.
        if (countBeforeBuy_ >= 0 && have > countBeforeBuy_) ++bought_[kind - 1];
        // Cleared so that one press is judged only once; it is set again below if another buy
        // follows.
        countBeforeBuy_ = -1;
        const auto price = shownPrice(dump);
        int want = 0;
        for (const ItemStock& entry : stock_)
            if (entry.kind == kind) want = entry.count;
        bool onCard = false;
        for (const ShownCard& card : shown)
            onCard = onCard || (card.kind == kind && selected(dump, card));
        // The selection mark must be on this very card before buy is pressed. With 3 wanted, 1
        // held and a price of 50, 120 coins allow a press and 40 do not.
        if (!stuck && onCard && price && *price > 0 && coins >= *price && have < want) {
            countBeforeBuy_ = have;
            Lines press;
            press["press"] = "Button/buybt.png";
            Lines lines = waitFrames(2);
            lines.insert(lines.begin(), press);
            return lines;
        }
        // Shopping for this card is over, whether stocked, stuck or too dear. Control goes on to
        // the search below, so the next card is tapped in the same call.
        done_.insert(kind);
        selecting_ = 0;
    }
    for (const ItemStock& entry : stock_) {
        if (done_.contains(entry.kind)) continue;
        for (const ShownCard& card : shown) {
            if (card.kind != entry.kind) continue;
            // Leaves the inner loop only, so the entry is then marked done.
            if (card.count >= entry.count) break;
            selecting_ = card.kind;
            return tapAt(card.x, card.y);
        }
        // Not on sale in this event, or stocked already.
        done_.insert(entry.kind);
    }
    Lines start;
    start["press"] = "Button/startbtn.png";
    // Forgotten at the start press, so the next visit to the menu checks every entry afresh.
    done_.clear();
    return Lines::array({start, waitFrames(2)[0]});
}

std::optional<ShownCard> itemToUse(EventBot& bot, const Dump& dump) {
    if (!counter(dump, "m_bPlaying")) return std::nullopt;
    const RoundView round = viewRound(dump);
    // The limit is checked before the bot is asked about any card. After that the first card in
    // layout order that has stock and that the bot wants is returned, at most one per call.
    if (round.itemsUsed >= kItemsPerRound) return std::nullopt;
    for (const ShownCard& card : playCards(dump))
        if (card.count > 0 && bot.wantsItem(card.kind, round, dump)) return card;
    return std::nullopt;
}

}  // namespace desktop::autoplay
