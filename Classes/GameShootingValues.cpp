#include "GameShootingValues.h"

namespace {

constexpr int ShootingRoundClearCoins(int round, int ballsLeft) {
    return round <= kRoundCount ? StandardRoundClearCoins(round, ballsLeft) : 200 * round;
}

// A black top bar along the very top edge over the bright sky, the coin icon centred beside
// its count; the sky is the target area, so the cards sit along the bottom edge.
constexpr HudPlacement kShootingHud{
    .timeLabel = {0.5f, 0.99f},
    .scoreLabel = {0.1f, 0.99f},
    .coinLabel = {0.84f, 0.99f},
    .coinIcon = {0.84f, 0.96f},
    .coinIconAnchor = {0.5f, 0.5f},
    .coinIconScale = 1,
    .labelFontSize = 40,
    .labelColor = eng::kBlack,
    .hasDigits = true,
    .digits = {0.75f, 0.9f},
    .goalSprite = {0.5f, 0.5f},
    .itemCardRow = 0.2f,
};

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
        .clearCountdownText = "No bomb : %d",
        .targetCreateInterval = 0.7f,
        .hud = kShootingHud,
    };
    return values;
}
