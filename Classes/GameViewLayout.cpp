/*
 * Holds the constant tables for the event buttons and coin packs, with pictures and positions
 * given as fractions of the window. CreateEventButtons pairs row b with handler b, so the row
 * order must match LobbyButton. The number ending a button row is its event code; the last two
 * rows carry 0, which their callbacks never read.
 */
#include "GameViewLayout.h"

// clang-format off
const std::array<EventButtonLayout, LOBBY_BUTTON_COUNT> kEventButtons{{
    // The goal kick's selected picture really is named with a trailing space.
    {"Button/Soccer.png",     "Button/Soccer-on.png ",    "Button/question1-on.png", 0.20f, 0.65f, 1},
    {"Button/baseball.png",   "Button/baseball-on.png",   "Button/question1-on.png", 0.37f, 0.65f, 2},
    {"Button/basketball.png", "Button/basketball-on.png", "Button/question1-on.png", 0.54f, 0.65f, 3},
    {"Button/golf.png",       "Button/golf-on.png",       "Button/question1-on.png", 0.71f, 0.65f, 4},
    {"Button/shooting.png",   "Button/shooting-on.png",   "Button/question1-on.png", 0.20f, 0.35f, 5},
    {"Button/soccer2.png",    "Button/soccer2-on.png",    "Button/question2-on.png", 0.37f, 0.35f, 6},
    {"Button/comingsoon.png", "Button/comingsoon.png",    "Button/comingsoon.png",   0.54f, 0.35f, 0},
    {"Button/comingsoon.png", "Button/comingsoon.png",    "Button/comingsoon.png",   0.71f, 0.35f, 0},
}};

// Buy takes an index into this table, so moving a row changes what its button buys. Each row lists
// the normal and selected pictures, first in English and then in Korean.
const std::array<CoinPackLayout, COIN_PACK_COUNT> kCoinPacks{{
    {"Item/1cash.png",  "Item/1cash_on.png",  "Item/1cash_kr.png",  "Item/1cash_on_kr.png",  0.34f, 0.51f, 1, "item001"},
    {"Item/5cash.png",  "Item/5cash_on.png",  "Item/5cash_kr.png",  "Item/5cash_on_kr.png",  0.50f, 0.51f, 2, "item0005"},
    {"Item/10cash.png", "Item/10cash_on.png", "Item/10cash_kr.png", "Item/10cash_on_kr.png", 0.66f, 0.51f, 3, "item0010"},
    {"Item/30cash.png", "Item/30cash_on.png", "Item/30cash_kr.png", "Item/30cash_on_kr.png", 0.34f, 0.26f, 4, "item0030"},
    {"Item/50cash.png", "Item/50cash_on.png", "Item/50cash_kr.png", "Item/50cash_on_kr.png", 0.50f, 0.26f, 5, "item050"},
}};
// clang-format on
