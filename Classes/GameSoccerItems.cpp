// Heading's in-play items: more time, one more ball, the wind stop and the obstacle clear.

#include "GameItem.h"
#include "GameSoccer.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr int kBallsAdded = 1;
constexpr float kWindStopSeconds = 10;
constexpr float kRefusalSeconds = 2;

}  // namespace

bool GameSoccer::ApplyItem(int kind) {
    switch (kind) {
        case ITEM_ADD_BALL:
            m_iBall += kBallsAdded;
            return true;
        case ITEM_PAUSE:
            if (m_pWorld->GetGravity().x == 0) {
                ShowItemMessage(IsKorean() ? "바람 없음" : "No wind", kRefusalSeconds);
                return false;
            }
            m_fPauseTime += kWindStopSeconds;
            SetGravity();
            ShowItemMessage(HudText("PAUSE : %d", int(m_fPauseTime)), kWindStopSeconds);
            return true;
        case ITEM_BONUS_BALL:
            return false;
        default:
            // More time and the obstacle clear work as in every event.
            return EventLayer::ApplyItem(kind);
    }
}
