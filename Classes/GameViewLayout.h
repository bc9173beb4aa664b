#pragma once
// Where the lobby's nodes sit and what they show: positions are fractions of the window (centres),
// pictures are asset names. One row per node kind, read by the lobby's build.

#include <array>

/// The eight event buttons, in lobby-menu order.
enum LobbyButton {
    BUTTON_GOAL_KICK,
    BUTTON_CAN_KNOCK_DOWN,
    BUTTON_BASKETBALL,
    BUTTON_GOLF,
    BUTTON_SHOOTING,
    BUTTON_HEADING,
    BUTTON_COMING_SOON_1,
    BUTTON_COMING_SOON_2,
    LOBBY_BUTTON_COUNT
};

struct EventButtonLayout {
    const char* normal;
    const char* selected;
    const char* disabled;
    float x, y;
    int eventCode;  ///< 0 for a coming-soon slot
};
extern const std::array<EventButtonLayout, LOBBY_BUTTON_COUNT> kEventButtons;

/// The side panel's buttons; `tag` tells the ranking button (1) from the trophy button (2).
struct PanelButtonLayout {
    const char* normal;
    const char* selected;
    float x, y;
    int tag;
};
inline constexpr PanelButtonLayout kShopButton{"Button/shop.png", "Button/shop-on.png", 0.87f,
                                               0.655f, 0};
inline constexpr PanelButtonLayout kRankingButton{"Button/ranking.png", "Button/ranking-on.png",
                                                  0.87f, 0.5f, 1};
inline constexpr PanelButtonLayout kTrophyButton{"Button/trophy.png", "Button/trophy-on.png", 0.87f,
                                                 0.35f, 2};
inline constexpr int RANKING_TAG_LEADERBOARDS = 1;
inline constexpr int RANKING_TAG_ACHIEVEMENTS = 2;

inline constexpr int COIN_PACK_COUNT = 5;
struct CoinPackLayout {
    const char* normal;
    const char* selected;
    const char* normalKr;
    const char* selectedKr;
    float x, y;
    int index;  ///< g_iSelectPurchaseIndex while its purchase is pending
    const char* productId;
};
extern const std::array<CoinPackLayout, COIN_PACK_COUNT> kCoinPacks;

struct SpriteLayout {
    const char* picture;
    float x, y;
};
inline constexpr SpriteLayout kBackground{"Image/gamemenu-back.png", 0.5f, 0.5f};
inline constexpr SpriteLayout kCoinBackground{"Image/coinbackground.png", 0.5f, 0.5f};
inline constexpr SpriteLayout kSidePanel{"Button/shop-background.png", 0.87f, 0.5f};

inline constexpr const char* kLoginNormal = "Button/login.png";
inline constexpr const char* kLoginSelected = "Button/loginon.png";
inline constexpr const char* kShopBackNormal = "Button/backbt.png";
inline constexpr const char* kShopBackSelected = "Button/backbton.png";

inline constexpr const char* kEditBoxBackground = "Image/namebox.png";
inline constexpr int kNicknameMaxLength = 10;
inline constexpr int TAG_START_ROUND_FIELD = 20;
inline constexpr int TAG_START_POINT_FIELD = 21;

inline constexpr const char* kImpactFont = "fonts/impact.ttf";

inline constexpr int kLobbyMenuZ = 1;
inline constexpr int kLobbyLabelZ = 1;
inline constexpr const char* kLobbyButtonSound = "Sounds/button.ogg";
