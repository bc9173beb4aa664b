#pragma once
// The process-wide game state. Scenes read and write these directly; only the main thread touches
// them (the platform callbacks go through PurchaseHandOver.h instead).

#include <string>

inline constexpr int kItemKindCount = 6;    // g_Itemcount: entry k-1 belongs to item kind k
inline constexpr int kRecordSlotCount = 8;  // g_GamePoint/g_GameRound: entry n-1 is event code n
inline constexpr int kNoticeCapacity = 1024;

extern float g_fMainScale;
extern int g_NationCode;  ///< 1 Korean, 2 English
extern int g_GameVersion;
extern char g_strNotice[kNoticeCapacity];
extern int g_iGameMoney;
extern int g_Itemcount[kItemKindCount];
extern int g_GamePoint[kRecordSlotCount];
extern int g_GameRound[kRecordSlotCount];
extern bool g_bLogIn;
extern bool g_bInternetOn;
extern int g_iStartRound;
extern int g_iStartPoint;
extern int g_iGameViewAccess;
extern int g_OpenMessageboxCount;
extern int g_iBuyState;
extern int g_iSelectPurchaseIndex;
extern std::string stringPurchaseData;
extern std::string stringDataSignature;

inline constexpr int NATION_KOREAN = 1;
inline constexpr int NATION_ENGLISH = 2;

/// Whether texts and pictures are chosen in Korean (read when a node is created).
inline bool IsKorean() {
    return g_NationCode == NATION_KOREAN;
}

/// Puts every global back to its load-time value. The game never calls it during a run; tests and
/// the scenario runner do, to start from a fresh process state.
void ResetGlobals();
