#pragma once
// The values each event gives the shared skeleton and round flow: one constant table per event,
// read by the framework instead of per-event copies of the same code.

#include <box2d/box2d.h>

#include "data/RoundTables.h"
#include "eng/Geometry.h"

/// How a round's coin bonus is computed from the round and the balls left in it.
using RoundClearCoins = int (*)(int round, int ballsLeft);

/// A HUD element's place as fractions of the window (w, h).
struct ScreenPlace {
    float x = 0;
    float y = 0;
};

/// Where a drawn item box lands: x = random x xRange + xOffset, y likewise (fractions of w, h).
struct ItemboxArea {
    float xRange = 1.0f / 3;
    float xOffset = 0.3f;
    float yRange = 0.5f;
    float yOffset = 0.1f;
};

struct HudPlacement {
    ScreenPlace timeLabel{0.45f, 0.925f};
    ScreenPlace scoreLabel{0.1f, 0.925f};
    ScreenPlace coinLabel{0.84f, 0.925f};
    ScreenPlace coinIcon{0.84f, 0.925f};
    float coinIconScale = 0.75f;  ///< times g_fMainScale
    float labelFontSize = 35;     ///< times g_fMainScale
    eng::Color3 labelColor = eng::kWhite;
    bool hasDigits = true;
    ScreenPlace digits{0.65f, 0.9f};
    ScreenPlace goalSprite{0.2f, 0.5f};
    float itemCardRow = 0.85f;  ///< y of the in-play item cards, fraction of h
};

struct EventValues {
    int eventCode = 0;  ///< 1..6; entry eventCode - 1 of g_GamePoint / g_GameRound
    const char* leaderboard = "";
    const RoundTable* roundTable = nullptr;

    b2Vec2 gravity{0, -10};          ///< m/s^2
    bool gravityTimesScale = false;  ///< multiply gravity by g_fMainScale
    bool hasContactListener = true;  ///< golf's world has none
    float ballGravityScale = 0;      ///< golf and heading balls fall from the start (1)
    int howToBoxType = 5;

    int stageSeconds = 30;
    int stageBalls = 20;
    int rankingSeconds = 60;
    int rankingRound = 100;
    int rankingBalls = 1000;

    /// Each stage round's points start from 0 (or from a bought continue's points, taken by the
    /// first round) instead of adding up over the game.
    bool pointsPerRound = false;
    int pointsNormal = 1;  ///< per goal of a normal ball
    int pointsBonus = 2;
    int coinsNormal = 1;  ///< stage mode only
    int coinsBonus = 3;
    RoundClearCoins roundClearCoins = nullptr;

    /// The round box text, filled with the round's target; Korean when g_NationCode is 1.
    const char* roundTextEnglish = "Score more than %d";
    const char* roundTextKorean = "%d점 이상 득점하세요";
    /// Ranking mode opens once the best stage round of this event is above this.
    int rankingUnlockRound = 5;

    int itemboxTimeRange = 60;  ///< the box shows at int(random x range) seconds left
    ItemboxArea itemboxArea;
    int itemboxCoinsBase = 200;
    int itemboxCoinsPerRound = 50;  ///< coins int(random x this x round) + base
    unsigned offeredItems = 0;      ///< bit k-1 set: item kind k usable in play
    float hazardChance = 0;         ///< per second; 0 = no hazards

    float ballCreateInterval = 0.5f;  ///< seconds between ball supply ticks
    HudPlacement hud;
};

/// The bonus shared by most events: 5 x round (1-3), 10 x round (4, 5), 20 x round (6 on).
[[nodiscard]] constexpr int StandardRoundClearCoins(int round, int /*ballsLeft*/) {
    if (round <= 3) return 5 * round;
    if (round <= 5) return 10 * round;
    return 20 * round;
}

/// Item kind k (1..6) as a bit of EventValues::offeredItems.
[[nodiscard]] constexpr unsigned ItemBit(int kind) {
    return 1u << (kind - 1);
}
