#pragma once
// The values each event gives the shared skeleton and round flow: one constant table per event,
// read by the framework instead of per-event copies of the same code. A field left out means
// "none" where none is a sound answer (no hazards, no players, no digits); a value the framework
// cannot play without stays 0 and MissingValue names it, so the scene's build fails instead of
// playing by another event's rules.
//
// Not in the table because every event shares them: the achievement and leaderboard ids (the
// configuration's, by event code), the achievement rounds and continue prices (GameOverRules.h).

#include <box2d/box2d.h>

#include <array>

#include "data/RoundTables.h"
#include "eng/Geometry.h"

/// How a round's coin bonus is computed from the round and the balls left in it.
using RoundClearCoins = int (*)(int round, int ballsLeft);

/// A text in both languages; the Korean one shows when g_NationCode is NATION_KOREAN.
struct EventText {
    const char* english = nullptr;
    const char* korean = nullptr;
};

/// The text of `text` in the player's language (`korean` = g_NationCode is NATION_KOREAN).
[[nodiscard]] constexpr const char* TextFor(const EventText& text, bool korean) {
    return korean ? text.korean : text.english;
}

/// A HUD element's place as fractions of the window (w, h).
struct ScreenPlace {
    float x = 0;
    float y = 0;
};

/// Where a drawn item box lands: x = random x xRange + xOffset, y likewise (fractions of w, h).
struct ItemboxArea {
    float xRange = 0;
    float xOffset = 0;
    float yRange = 0;
    float yOffset = 0;
};

struct HudPlacement {
    ScreenPlace timeLabel;
    ScreenPlace scoreLabel;
    ScreenPlace coinLabel;
    ScreenPlace coinIcon;
    /// Most top bars hang the icon from its upper left corner beside the label's leading spaces.
    eng::Vec2 coinIconAnchor{0, 1};
    float coinIconScale = 0;  ///< times g_fMainScale
    float labelFontSize = 0;  ///< times g_fMainScale; required
    eng::Color3 labelColor = eng::kWhite;
    bool hasDigits = false;  ///< the big ball-count digits
    ScreenPlace digits;
    ScreenPlace goalSprite;
    float itemCardRow = 0;  ///< y of the in-play item cards, fraction of h; required
    /// The stage score label also counts the balls left (where balls are lives).
    bool scoreShowsBalls = false;
};

/// The top bar most events use: white "Arial" 35 labels along 0.925 h, digits at 0.75 w.
inline constexpr HudPlacement kStandardHud{
    .timeLabel = {0.45f, 0.925f},
    .scoreLabel = {0.1f, 0.925f},
    .coinLabel = {0.84f, 0.925f},
    .coinIcon = {0.84f, 0.925f},
    .coinIconScale = 0.75f,
    .labelFontSize = 35,
    .labelColor = eng::kWhite,
    .hasDigits = true,
    .digits = {0.75f, 0.9f},
    .goalSprite = {0.5f, 0.5f},
    .itemCardRow = 0.8f,
};

/// Framework part: the touch grabs the first ball at the thrower and a leftward swipe throws it
/// through EventLayer::ThrowBall (goal kick, can knock-down, basketball).
struct ThrowerSwipe {
    bool on = false;
    float moveDivisor = 3;  ///< a leftward run over w / this throws while the finger moves
    float liftDivisor = 0;  ///< a leftward run over w / this throws when it is lifted; required
};

/// A thrown hazard's start velocity (times g_fMainScale, m/s) and spin (rad/s).
struct HazardThrow {
    b2Vec2 velocity{0, 0};
    float spin = 0;
};

/// Framework part: objects thrown from the stands after a blinking warning mark, removed when
/// they touch the bounds or leave on the left (goal kick, basketball). The event's factory must
/// know KIND_WATER_BOTTLE and KIND_CAN_OR_CHICKEN; its bounds carry TAG_BOUNDS.
struct ThrownHazards {
    float chance = 0;  ///< per second of play; 0 = no hazards
    /// By the warning mark's x: above 0.7 w, 0.5 w to 0.7 w, below 0.2 w, and the rest.
    HazardThrow right;
    HazardThrow middle;
    HazardThrow left;
    HazardThrow centre;
    float density = 0;
    float friction = 0;
    float restitution = 0;
    /// The water bottle starts at the stands' edge itself instead of a picture height below.
    bool bottleAtStandsEdge = false;
};

/// Framework part: one decorative player running back and forth during a stage round.
struct PlayerRun {
    const char* framePattern = nullptr;  ///< "%d" = frame 1..frames; null = no player
    const char* picture = nullptr;       ///< shown before the first round
    int frames = 0;
    double delay = 0;  ///< seconds per frame
    float yBase = 0;   ///< tenths of h added to the random height
    ScreenPlace home;  ///< where the hidden player stands before the first round
};

struct EventValues {
    /// 1 and up (1..6 the events, 7 and 8 spare record slots): entry eventCode - 1 of
    /// g_GamePoint / g_GameRound; required.
    int eventCode = 0;
    /// The round targets the score label and the round end compare with; required unless the
    /// rounds are won by another rule (roundBalls set).
    const RoundTable* roundTable = nullptr;
    /// Balls of each stage round; null = stageBalls every round.
    const RoundTable* roundBalls = nullptr;
    /// The round box text, "%d" filled with the round's target; required unless roundTexts.
    EventText roundText;
    /// Fixed per-round round box texts (index round - 1) instead of roundText.
    const char (*roundTextsEnglish)[kRoundTextSize] = nullptr;
    const char (*roundTextsKorean)[kRoundTextSize] = nullptr;

    b2Vec2 gravity{0, 0};            ///< m/s^2
    bool gravityTimesScale = false;  ///< multiply gravity by g_fMainScale
    bool hasContactListener = true;  ///< golf's world has none
    float ballGravityScale = 0;      ///< golf and heading balls fall from the start (1)
    int howToBoxType = 0;            ///< required

    int stageSeconds = 0;       ///< required
    int firstRoundSeconds = 0;  ///< the first round of a game; 0 = stageSeconds
    int stageBalls = 0;         ///< required unless roundBalls
    int rankingSeconds = 0;     ///< required
    int rankingRound = 0;       ///< required
    int rankingBalls = 0;       ///< required

    /// Each stage round's points start from 0 (or from a bought continue's points, taken by the
    /// first round) instead of adding up over the game.
    bool pointsPerRound = false;
    int pointsNormal = 0;  ///< per goal of a normal ball; 0 = the event scores by its own rule
    int pointsBonus = 0;
    int coinsNormal = 0;  ///< stage mode only
    int coinsBonus = 0;
    RoundClearCoins roundClearCoins = nullptr;  ///< required

    /// Ranking mode opens once the best stage round of this event is above this.
    int rankingUnlockRound = 0;
    EventText rankingLockText;  ///< the notice while ranking mode is locked; required

    int itemboxTimeRange = 0;  ///< the box shows at int(random x range) seconds left; required
    ItemboxArea itemboxArea;
    int itemboxCoinsBase = 0;
    int itemboxCoinsPerRound = 0;  ///< coins int(random x this x round) + base

    /// ItemBit(k) set: kind k has an in-play card when owned. A kind 1..5 left out shows its
    /// menu card with the "_1" picture, without a count, and cannot be selected.
    unsigned inPlayItems = 0;
    /// The English item-limit message of ranking mode; null = the stage mode's ("each round").
    const char* rankingItemLimitText = nullptr;
    /// Menu card texts replacing the card's own for kind k at index k - 1; null = the card's.
    std::array<EventText, 6> menuCardTexts{};
    /// The clear item's countdown while its message shows, "%d" = whole seconds left; null =
    /// "Clear : %d".
    const char* clearCountdownText = nullptr;

    float ballCreateInterval = 0;    ///< seconds between gameballCreatetick calls; 0 = none
    float targetCreateInterval = 0;  ///< seconds between gameTargetCreatetick calls; 0 = none
    /// Heading's order: the ball timer after the clock and the message step.
    bool ballTimerLast = false;

    ThrowerSwipe swipe;
    ThrownHazards hazards;
    std::array<PlayerRun, 2> players{};
    HudPlacement hud;
};

/// The first required value `values` lacks, by field name; null when the table is complete.
[[nodiscard]] const char* MissingValue(const EventValues& values);

/// The bonus shared by most events: 5 x round (1-3), 10 x round (4, 5), 20 x round (6 on).
[[nodiscard]] constexpr int StandardRoundClearCoins(int round, int /*ballsLeft*/) {
    if (round <= 3) return 5 * round;
    if (round <= 5) return 10 * round;
    return 20 * round;
}

/// Item kind k (1..6) as a bit of EventValues::inPlayItems.
[[nodiscard]] constexpr unsigned ItemBit(int kind) {
    return 1u << (kind - 1);
}

inline constexpr unsigned kAllItemKinds =
    ItemBit(1) | ItemBit(2) | ItemBit(3) | ItemBit(4) | ItemBit(5) | ItemBit(6);

/// Whether kind `kind` (1..6) has an in-play card in the event of `values`.
[[nodiscard]] constexpr bool OffersInPlay(const EventValues& values, int kind) {
    return kind >= 1 && kind <= 6 && (values.inPlayItems & ItemBit(kind)) != 0;
}

/// Whether the menu card of `kind` shows the "_1" picture because the event never uses it.
[[nodiscard]] constexpr bool MenuCardLocked(const EventValues& values, int kind) {
    return kind >= 1 && kind <= 5 && !OffersInPlay(values, kind);
}

/// The ranking lock notice every event shows.
inline constexpr EventText kRankingLockText{"Completion More than \n five round in stage mode",
                                            "스테이지모드를 \n 5라운드 이상 \n 통과하여야 합니다."};

/// The round box text of the events that announce a point target.
inline constexpr EventText kScoreTargetText{"Score more than %d", "%d점 이상 득점하세요"};
