#include "GameSoccerValues.h"

namespace {

constexpr HudPlacement kHeadingHud{
    .timeLabel = {0.6f, 0.99f},
    .scoreLabel = {0.1f, 0.99f},
    .coinLabel = {0.84f, 0.99f},
    .coinIcon = {0.84f, 0.96f},
    .coinIconScale = 1,
    .labelFontSize = 40,
    .labelColor = eng::kBlack,
    .hasDigits = false,
    .goalSprite = {0.5f, 0.5f},
    .itemCardRow = 0.85f,
    .scoreShowsBalls = true,
};

}  // namespace

const EventValues& HeadingValues() {
    // Built on first use: b2Vec2 is no literal type, and no static initialiser may run first.
    static const EventValues values{
        .eventCode = 6,
        .roundTable = &SoccerRoundPoint,
        .roundText = {"Score more than %d \n without dropping the ball",
                      "공을 떨어뜨리지 않고 \n %d점 이상 득점하세요"},
        // The world's start; each round sets its own wind and gravity.
        .gravity = {0, -30},
        .gravityTimesScale = true,
        .ballGravityScale = 1,
        .howToBoxType = 10,
        .stageSeconds = 60,
        // Balls are lives.
        .stageBalls = 3,
        .rankingSeconds = 60,
        .rankingRound = 100,
        .rankingBalls = 1,
        .pointsNormal = 1,
        .roundClearCoins = StandardRoundClearCoins,
        .rankingUnlockRound = 5,
        .rankingLockText = kRankingLockText,
        .itemboxTimeRange = 80,
        .itemboxArea = {0.8f, 0.1f, 0.2f, 0.4f},
        .itemboxCoinsBase = 200,
        .itemboxCoinsPerRound = 50,
        .inPlayItems = ItemBit(1) | ItemBit(2) | ItemBit(3) | ItemBit(5) | ItemBit(6),
        // One more ball and the wind stop, not the cards' own three balls and pause.
        .menuCardTexts = {{{},
                           {"Add 1 ball", "공 1개 추가"},
                           {"Stop wind \n for 10 sec", "10초간 바람정지"},
                           {},
                           {},
                           {}}},
        .ballCreateInterval = 1.0f,
        .targetCreateInterval = 1.0f,
        .ballTimerLast = true,
        .hud = kHeadingHud,
    };
    return values;
}
