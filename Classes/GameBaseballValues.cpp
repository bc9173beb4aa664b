#include "GameBaseballValues.h"

namespace {

// Balls left over pay as well as the round itself.
constexpr int BaseballRoundClearCoins(int round, int ballsLeft) {
    if (round <= 3) return 5 * (round + ballsLeft);
    if (round <= 5) return 10 * (round + ballsLeft);
    if (round <= kRoundCount) return 20 * round + 15 * ballsLeft;
    return 200 * round;
}

constexpr HudPlacement kBaseballHud = [] {
    HudPlacement hud = kStandardHud;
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
        .ballCreateInterval = 0.5f,
        .swipe = {.on = true, .moveDivisor = 3, .liftDivisor = 30},
        .hud = kBaseballHud,
    };
    return values;
}
