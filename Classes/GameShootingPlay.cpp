// The shooting event's clockwork: the per-frame sweeps of hit targets and spent bullets, the
// once-a-second round end rule and the three items it offers in play.

#include "GameShooting.h"
#include "GameShootingShot.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

using namespace shooting;

namespace {

constexpr int kWarningFrom = 4;  // seconds left from which every tick warns
constexpr eng::Color3 kWarningTint{150, 0, 0};
constexpr int kSecondsAdded = 5;
constexpr int kBulletsAdded = 3;
constexpr float kNoBombSeconds = 10;

}  // namespace

bool GameShooting::IsPlayReady() const {
    return m_Shooter && m_Shooter->isVisible();
}

void GameShooting::PrepareGoalForGame() {
    if (m_Gun) {
        m_Gun->stopAllActions();
        m_Gun->setRotation(0);
        m_Gun->setVisible(true);
    }
    m_bLastObstacle = false;
    // The first tap of a game fires; the half second counts between shots.
    m_fShotTime = kShotInterval;
}

void GameShooting::ClearPitch() {
    EventLayer::ClearPitch();
    if (m_Gun) m_Gun->setVisible(false);
    DestroyTarget();
}

void GameShooting::EventPlayStep(float dt) {
    m_fShotTime += dt;
    SweepHitTargets();
    SweepBullets();
}

void GameShooting::gametimetick(float /*dt*/) {
    if (!IsPlayReady() || !m_bPlaying) return;
    const bool stage = m_iGameMode == MODE_STAGE;
    if (stage) {
        SetHudText(m_TimeLabel, "Time : %d    Bullet : %d", m_iTime, m_iBall);
    } else {
        SetHudText(m_TimeLabel, "Time : %d", m_iTime);
    }
    if (m_iTime < 1) {
        m_bPlaying = false;
        if (stage) {
            EndStageRound();
            return;
        }
        DestroyBall();
        DestroyTarget();
        GameOver(kGameLost);
        return;
    }
    --m_iTime;
    if (m_iTime <= kWarningFrom) WarnTimeRunningOut();
    // The round ends with the magazine, even while its last bullets still fly.
    if (stage && m_iBall == 0) {
        m_bPlaying = false;
        EndStageRound();
    }
}

void GameShooting::WarnTimeRunningOut() {
    if (m_Background)
        m_Background->runAction(eng::Sequence::create(
            {eng::TintTo::create(0.2, kWarningTint), eng::TintTo::create(0.2, eng::kWhite)}));
    eng::AudioEngine::shared().playEffect("Sounds/006-System06.ogg");
}

void GameShooting::EndStageRound() {
    // The sky goes with the round, whether it was cleared or lost.
    DestroyTarget();
    EventLayer::EndStageRound();
}

bool GameShooting::ApplyItem(int kind) {
    switch (kind) {
        case ITEM_ADD_TIME:
            m_iTime += kSecondsAdded;
            return true;
        case ITEM_ADD_BALL:
            m_iBall += kBulletsAdded;
            return true;
        case ITEM_CLEAR:
            m_fClearTime += kNoBombSeconds;
            m_fMsgTime = kNoBombSeconds;
            if (m_MsgLabel) {
                m_MsgLabel->setString(HudText(Values().clearCountdownText, int(m_fClearTime)));
                m_MsgLabel->setColor({255, 0, 0});
                m_MsgLabel->setVisible(true);
            }
            return true;
        default:
            return false;
    }
}
