/*
 * Defines the shared globals with their load-time values, and a reset that writes the same values
 * again. Each start value therefore stands twice: a new or changed global needs its definition and
 * its line in ResetGlobals() kept equal.
 */
#include "shared/Globals.h"

#include <algorithm>

float g_fMainScale = 0.0f;
int g_NationCode = NATION_ENGLISH;
int g_GameVersion = 1;
char g_strNotice[kNoticeCapacity] = {};
int g_iGameMoney = 0;
int g_Itemcount[kItemKindCount] = {};
int g_GamePoint[kRecordSlotCount] = {};
int g_GameRound[kRecordSlotCount] = {};
bool g_bLogIn = false;
bool g_bInternetOn = false;
int g_iStartRound = 1;
int g_iStartPoint = 0;
int g_iGameViewAccess = 0;
int g_OpenMessageboxCount = 0;
int g_iBuyState = 0;
int g_iSelectPurchaseIndex = 0;
std::string stringPurchaseData;
std::string stringDataSignature;

void ResetGlobals() {
    g_fMainScale = 0.0f;
    g_NationCode = NATION_ENGLISH;
    g_GameVersion = 1;
    // Clears the whole buffer and not just its first byte, so no tail of an older notice remains
    // behind the terminator.
    std::fill(std::begin(g_strNotice), std::end(g_strNotice), '\0');
    g_iGameMoney = 0;
    std::fill(std::begin(g_Itemcount), std::end(g_Itemcount), 0);
    std::fill(std::begin(g_GamePoint), std::end(g_GamePoint), 0);
    std::fill(std::begin(g_GameRound), std::end(g_GameRound), 0);
    g_bLogIn = false;
    g_bInternetOn = false;
    g_iStartRound = 1;
    g_iStartPoint = 0;
    g_iGameViewAccess = 0;
    g_OpenMessageboxCount = 0;
    g_iBuyState = 0;
    g_iSelectPurchaseIndex = 0;
    stringPurchaseData.clear();
    stringDataSignature.clear();
}
