/*
 * Defines the number tables of the events and the can knock-down objectives in two languages, with
 * one entry for each of the fifteen rounds. Nothing is computed here, and the tables differ in
 * meaning: some hold running totals, others values for a single round.
 */
#include "data/RoundTables.h"

// As a running total this must not fall: a player who ends round 2 on exactly 20 needs 15 more to
// reach 35.
const RoundTable RoundPoint = {10, 20, 35, 50, 65, 80, 95, 110, 130, 150, 170, 190, 210, 230, 250};
const RoundTable BaseballRound = {6, 7, 3, 4, 4, 2, 5, 3, 3, 7, 2, 5, 3, 5, 2};
const RoundTable BasketballRoundPoint = {15,  35,  55,  75,  95,  115, 130, 155,
                                         180, 205, 230, 255, 280, 305, 330};
// Each entry stands alone, so equal neighbours are fine here, unlike in the cumulative tables.
const RoundTable RoundPointGolf = {5, 5, 5, 5, 5, 5, 5, 5, 5, 7, 7, 7, 8, 8, 9};
const RoundTable ShootingRoundPoint = {20,  40,  60,  85,  110, 135, 160, 185,
                                       210, 235, 260, 285, 310, 335, 360};
const RoundTable SoccerRoundPoint = {5, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};

// Rounds 1, 2, 5, 6 and 15 have no boxes to keep standing.
const char GameroundObject[kRoundCount][kRoundTextSize] = {
    "Drop cans",
    "Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Drop cans",
    "Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Don't drop boxes \n and Drop cans",
    "Drop cans",
};
// Rows follow the same round order as the English ones. Korean syllables take three bytes each in
// UTF-8, so a text fills its 256 bytes sooner than its length suggests.
const char GameroundObjectkr[kRoundCount][kRoundTextSize] = {
    "캔을 맞추어 \n 떨어뜨리세요",
    "캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "캔을 맞추어 \n 떨어뜨리세요",
    "캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "상자는 떨어뜨리지\n 말고 캔을 맞추어 \n 떨어뜨리세요",
    "캔을 맞추어 \n 떨어뜨리세요",
};
