/*
 * Fills the one values table the shared framework plays the goal kick by. The HUD part is worked
 * out at compile time from the standard layout, and the accessor builds the rest around it on its
 * first call. Later calls hand back the same constant object, so a change made here reaches every
 * reader of the table.
 */
#include "GameSceneValues.h"

namespace {

// A lambda called on the spot, so that a constexpr copy can be edited before it is frozen.
// Positions not assigned here follow kStandardHud, and a change to that layout shows up in this
// event too.
constexpr HudPlacement kGoalKickHud = [] {
    HudPlacement hud = kStandardHud;
    hud.digits = {0.65f, 0.9f};
    hud.goalSprite = {0.2f, 0.5f};
    return hud;
}();

}  // namespace

const EventValues& GoalKickValues() {
    // Built on first use: b2Vec2 is no literal type, and no static initialiser may run first.
    static const EventValues values{
        .eventCode = 1,
        .roundTable = &RoundPoint,
        .roundText = kScoreTargetText,
        .gravity = {0, -10},
        .howToBoxType = 5,
        .stageSeconds = 30,
        .stageBalls = 20,
        .rankingSeconds = 60,
        .rankingRound = 100,
        .rankingBalls = 1000,
        .pointsNormal = 1,
        .pointsBonus = 2,
        .coinsNormal = 1,
        .coinsBonus = 3,
        .roundClearCoins = StandardRoundClearCoins,
        .rankingUnlockRound = 5,
        .rankingLockText = kRankingLockText,
        .itemboxTimeRange = 60,
        .itemboxArea = {1.0f / 3, 0.3f, 0.5f, 0.1f},
        .itemboxCoinsBase = 200,
        .itemboxCoinsPerRound = 50,
        .inPlayItems = kAllItemKinds,
        .ballCreateInterval = 0.5f,
        .swipe = {.on = true, .moveDivisor = 3, .liftDivisor = 20},
        .hazards =
            {
                .chance = 0.05f,
                .right = {{-10, -5}, 5},
                .middle = {{-5, -5}, 3},
                .left = {{2, -5}, -3},
                .centre = {{-2, -5}, 3},
                .density = 10,
                .friction = 0.7f,
                .restitution = 0.3f,
            },
        .players = {{
            {"Image/goalpost/player/soccermotion1-%d.png",
             "Image/goalpost/player/soccermotion1-1.png",
             10,
             0.1,
             6,
             {0.6f, 0.65f}},
            {"Image/goalpost/player/soccermotion2-%d.png",
             "Image/goalpost/player/soccermotion1-1.png",
             4,
             0.05,
             1,
             {0.8f, 0.15f}},
        }},
        .hud = kGoalKickHud,
    };
    // The object has static storage, so callers may hold on to the reference after the call.
    return values;
}
