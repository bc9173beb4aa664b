#include "GameGolfValues.h"

namespace {

// Golf writes its HUD in black across the sky at the very top.
constexpr HudPlacement kGolfHud{
    .timeLabel = {0.5f, 0.99f},
    .scoreLabel = {0.1f, 0.99f},
    .coinLabel = {0.84f, 0.99f},
    .coinIcon = {0.84f, 0.96f},
    .coinIconScale = 1,
    .labelFontSize = 40,
    .labelColor = eng::kBlack,
    .hasDigits = true,
    .digits = {0.75f, 0.9f},
    .goalSprite = {0.5f, 0.5f},
    .itemCardRow = 0.85f,
};

}  // namespace

const EventValues& GolfValues() {
    // Built on first use: b2Vec2 is no literal type, and no static initialiser may run first.
    static const EventValues values{
        .eventCode = 4,
        .roundTable = &RoundPointGolf,
        .roundText = kScoreTargetText,
        .gravity = {0, -30},
        .gravityTimesScale = true,
        .hasContactListener = false,
        .ballGravityScale = 1,
        .howToBoxType = 8,
        .stageSeconds = 50,
        .stageBalls = 10,
        .rankingSeconds = 60,
        .rankingRound = 100,
        .rankingBalls = 1000,
        .pointsPerRound = true,
        .pointsNormal = 1,
        .pointsBonus = 2,
        .coinsNormal = 1,
        .coinsBonus = 3,
        .roundClearCoins = StandardRoundClearCoins,
        .rankingUnlockRound = 5,
        .rankingLockText = kRankingLockText,
        .itemboxTimeRange = 100,
        .itemboxArea = {1.0f / 3, 0.3f, 0.25f, 0.2f},
        .itemboxCoinsBase = 200,
        .itemboxCoinsPerRound = 50,
        .inPlayItems = kAllItemKinds,
        // The pause item stops the windmills, golf's only moving objects.
        .menuCardTexts = {{{}, {}, {"Stop defender \n for 5 sec", "장애물 5초간\n 일시정지"}}},
        .ballCreateInterval = 0.5f,
        .hud = kGolfHud,
    };
    return values;
}
