#include "GameBaseballValues.h"

#include "GameBaseballRules.h"

namespace {

// A taller top bar than the other events': 40-point labels hung from 0.99 h. They are dark, as
// white text is lost on the range's pale sky and clouds.
constexpr HudPlacement kBaseballHud = [] {
    HudPlacement hud = kStandardHud;
    hud.labelColor = {35, 45, 90};
    hud.timeLabel = {0.5f, 0.99f};
    hud.scoreLabel = {0.1f, 0.99f};
    hud.coinLabel = {0.84f, 0.99f};
    hud.coinIcon = {0.84f, 0.96f};
    hud.coinIconScale = 1;
    hud.labelFontSize = 40;
    hud.goalSprite = {0.25f, 0.5f};
    hud.itemCardRow = 0.85f;
    return hud;
}();

}  // namespace

const EventValues& BaseballValues() {
    // Built on first use: b2Vec2 is no literal type, and no static initialiser may run first.
    static const EventValues values{
        .eventCode = 2,
        // The round table gives each round's balls; the round is won by the cans, not by points.
        .roundBalls = &BaseballRound,
        .roundTextsEnglish = GameroundObject,
        .roundTextsKorean = GameroundObjectkr,
        .gravity = {0, -10},
        .gravityTimesScale = true,
        .howToBoxType = 6,
        .stageSeconds = 30,
        .rankingSeconds = 60,
        .rankingRound = 100,
        .rankingBalls = 1000,
        .coinsNormal = 2,
        .roundClearCoins = BaseballRoundClearCoins,
        .rankingUnlockRound = 5,
        .rankingLockText = kRankingLockText,
        .itemboxTimeRange = 40,
        .itemboxArea = {0.25f, 0.4f, 0.5f, 0.1f},
        .itemboxCoinsBase = 200,
        .itemboxCoinsPerRound = 50,
        .inPlayItems = ItemBit(1) | ItemBit(2) | ItemBit(3) | ItemBit(6),
        .rankingItemLimitText = "exceed limit of use \n Only 3 items each game",
        .ballCreateInterval = 0.5f,
        .swipe = {.on = true, .moveDivisor = 3, .liftDivisor = 30},
        .hud = kBaseballHud,
    };
    return values;
}
