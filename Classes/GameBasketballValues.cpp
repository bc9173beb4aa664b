/*
 * Supplies the settings that make the shared event framework play as basketball: gravity, time and
 * ball limits, points, coins, items, hazards, player animations and HUD. The values sit in one
 * constant table, handed out by reference, so callers read the same object and cannot change it
 * through that reference.
 */
#include "GameBasketballValues.h"

namespace {

// Starts as a copy of kStandardHud and moves just the goal sprite, so other changes to the
// standard HUD carry over here. It is worked out at compile time.
constexpr HudPlacement kBasketballHud = [] {
    HudPlacement hud = kStandardHud;
    hud.goalSprite = {0.25f, 0.5f};
    return hud;
}();

}  // namespace

// The table lives until the program ends, so the reference may be kept. Designated initialisers
// must follow the member order of EventValues; a member left out takes its default.
const EventValues& BasketballValues() {
    // Built on first use: b2Vec2 is no literal type, and no static initialiser may run first.
    static const EventValues values{
        .eventCode = 3,
        .roundTable = &BasketballRoundPoint,
        .roundText = kScoreTargetText,
        .gravity = {0, -30},
        .gravityTimesScale = true,
        .howToBoxType = 7,
        .stageSeconds = 30,
        .stageBalls = 15,
        .rankingSeconds = 60,
        .rankingRound = 100,
        .rankingBalls = 1000,
        .pointsNormal = 2,
        .pointsBonus = 3,
        .coinsNormal = 2,
        .coinsBonus = 5,
        .roundClearCoins = StandardRoundClearCoins,
        .rankingUnlockRound = 5,
        .rankingLockText = kRankingLockText,
        .itemboxTimeRange = 60,
        .itemboxArea = {1.0f / 3, 0.3f, 0.5f, 0.1f},
        .itemboxCoinsBase = 200,
        .itemboxCoinsPerRound = 50,
        .inPlayItems = kAllItemKinds,
        .ballCreateInterval = 0.5f,
        .swipe = {.on = true, .moveDivisor = 3, .liftDivisor = 30},
        .hazards =
            {
                .chance = 0.05f,
                .right = {{-15, 0}, 5},
                .middle = {{-10, 0}, 3},
                .left = {{5, 0}, -3},
                .centre = {{-5, 0}, 3},
                .density = 10,
                .friction = 0.5f,
                .restitution = 0.2f,
                .bottleAtStandsEdge = true,
            },
        .players = {{
            {"Image/Basketball/player/charactermotion1-%d.png",
             "Image/Basketball/player/charactermotion1-1.png",
             16,
             0.1,
             6,
             {0.6f, 0.65f}},
            {"Image/Basketball/player/charactermotion2-%d.png",
             "Image/Basketball/player/charactermotion2-1.png",
             4,
             0.05,
             1,
             {0.5f, 0.15f}},
        }},
        .hud = kBasketballHud,
    };
    return values;
}
