#include "GameShootingValues.h"

namespace {

constexpr int ShootingRoundClearCoins(int round, int ballsLeft) {
    return round <= kRoundCount ? StandardRoundClearCoins(round, ballsLeft) : 200 * round;
}

constexpr HudPlacement kShootingHud = [] {
    HudPlacement hud = kStandardHud;
    // The sky is the target area: the cards sit along the bottom edge.
    hud.itemCardRow = 0.2f;
    return hud;
}();

}  // namespace

const EventValues& ShootingValues() {
    // Built on first use: b2Vec2 is no literal type, and no static initialiser may run first.
    static const EventValues values{
        .eventCode = 5,
        .roundTable = &ShootingRoundPoint,
        .roundText = kScoreTargetText,
        .gravity = {0, -10},
        .gravityTimesScale = true,
        .howToBoxType = 9,
        .stageSeconds = 50,
        .firstRoundSeconds = 40,
        .stageBalls = 25,
        .rankingSeconds = 60,
        .rankingRound = 100,
        .rankingBalls = 1000,
        .pointsNormal = 1,
        .pointsBonus = 2,
        .coinsNormal = 1,
        .coinsBonus = 3,
        .roundClearCoins = ShootingRoundClearCoins,
        .rankingUnlockRound = 5,
        .rankingLockText = kRankingLockText,
        .itemboxTimeRange = 80,
        .itemboxArea = {0.8f, 0.1f, 1.0f / 3, 0.5f},
        .itemboxCoinsBase = 200,
        .itemboxCoinsPerRound = 50,
        .inPlayItems = ItemBit(1) | ItemBit(2) | ItemBit(5) | ItemBit(6),
        .menuCardTexts = {{
            {},
            {"Add 3 bullets", "총알 3개 추가"},
            {},
            {},
            {"No bomb \n for 10 sec", "10초간 폭탄 \n 생성 안됨"},
            {},
        }},
        .targetCreateInterval = 0.7f,
        .hud = kShootingHud,
    };
    return values;
}
