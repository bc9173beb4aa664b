#pragma once
// The coin shop's offers when the coins are short, in one place for the box's build, the menu's
// purchase and the continue. The box is built with a leading space its later texts do not have.

#include "framework/EventValues.h"

inline constexpr EventText kCoinShopBoxText{" Not enough coins \n Would you like to \n buy coins?",
                                            "코인이 부족합니다. \n  코인을 구매 \n 하시겠습니까?"};
/// A continue the coins do not cover: confirming buys the first coin pack at once.
inline constexpr EventText kContinueShortOfCoinsText{
    "Not enough coins \n Would you like to \n buy coins?",
    "코인이 부족합니다. \n  코인을 구매 \n 하시겠습니까?"};
/// A menu item the coins do not cover: confirming goes to the lobby's shop.
inline constexpr EventText kItemShortOfCoinsText{
    "Not enough coins \n Would you like to move into a shop?",
    "코인이 부족합니다. \n 상점으로 이동하시겠습니까?"};
