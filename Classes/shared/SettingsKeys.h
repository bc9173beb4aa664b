#pragma once
// The keys the game state is saved under in the settings store. Event code n (1-based) owns
// entry n-1 of the record key tables; item kind k owns entry k-1 of kItemKeys.

#include "shared/Globals.h"

inline constexpr const char* KEY_NICKNAME = "NickName";
/// Lives in the secure store; a copy found in the plain store is moved out once (Password.h).
inline constexpr const char* KEY_PASSWORD = "Password";
inline constexpr const char* KEY_GAMEMONEY = "GameMoney";

inline constexpr const char* kItemKeys[kItemKindCount] = {"Item01", "Item02", "Item03",
                                                          "Item04", "Item05", "Item06"};
inline constexpr const char* kGamePointKeys[kRecordSlotCount] = {
    "GamePoint1", "GamePoint2", "GamePoint3", "GamePoint4",
    "GamePoint5", "GamePoint6", "GamePoint7", "GamePoint8"};
inline constexpr const char* kGameRoundKeys[kRecordSlotCount] = {
    "GameRound1", "GameRound2", "GameRound3", "GameRound4",
    "GameRound5", "GameRound6", "GameRound7", "GameRound8"};
