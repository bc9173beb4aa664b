// The can knock-down's round: the per-frame play after the framework's part, the once-a-second
// round-end check, ranking mode's endless layouts and the in-play items.

#include "GameBaseball.h"
#include "data/RoundTables.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr int kWarningFrom = 4;  // seconds left from which every tick warns
constexpr eng::Color3 kWarningTint{150, 0, 0};
constexpr eng::Color3 kMessageRed{255, 0, 0};
constexpr int kSecondsAdded = 5;
constexpr int kBallsAdded = 3;
constexpr float kPauseSeconds = 5;
constexpr float kRefusalSeconds = 2;

bool Awake(b2Body* body) {
    return body && body->IsAwake();
}

}  // namespace

void GameBaseball::EventPlayStep(float /*dt*/) {
    if (m_fPauseTime == 0 && m_bTargetsFloating) ResumeTargets();
    WatchTargets();
    HopTargets();
    SweepBalls();
}

void GameBaseball::PrepareGoalForGame() {
    m_pLastCan = nullptr;
    m_pLastRack = nullptr;
    m_pLastBox = nullptr;
    m_pLastTopBox = nullptr;
    m_bTargetsFloating = false;
    // Ranking mode has no round announcement: its first layout stands at once.
    if (m_iGameMode == MODE_RANKING) {
        DestroyTarget();
        CreateTarget(m_iRound);
    }
}

void GameBaseball::CreateDefender(int round) {
    // Called by the round announcement: the layout is built while the round picture plays.
    DestroyTarget();
    CreateTarget(round);
}

void GameBaseball::ClearPitch() {
    EventLayer::ClearPitch();
    DestroyTarget();
}

bool GameBaseball::TargetsCleared() const {
    for (const targetbody& t : m_Targets)
        if (t.iState == TARGET_CAN) return false;
    return true;
}

bool GameBaseball::TargetsSettling() const {
    for (const targetbody& t : m_Targets) {
        if (t.iState != TARGET_CAN) continue;
        if (Awake(t.pCan) || Awake(t.pBox) || Awake(t.pTopBox)) return true;
    }
    return false;
}

void GameBaseball::gametimetick(float /*dt*/) {
    if (!IsPlayReady() || !m_bPlaying) return;
    const bool stage = m_iGameMode == MODE_STAGE;
    if (stage) {
        SetHudText(m_TimeLabel, "Time : %d    Ball : %d", m_iTime, m_iBall);
    } else {
        SetHudText(m_TimeLabel, "Time : %d", m_iTime);
    }
    if (m_iTime < 1) {
        m_bPlaying = false;
        GameOver(1);
        return;
    }
    --m_iTime;
    if (m_iTime <= kWarningFrom) WarnTimeRunningOut();

    const float lastVx = m_pTouchBody ? m_pTouchBody->GetLinearVelocity().x : 0;
    const RoundCheck check = CheckRound(TargetsCleared(), TargetsSettling(), m_iBall, lastVx);
    if (!stage) {
        // Ranking mode: a cleared or emptied range gets a new layout; the clock runs on.
        if (check == RoundCheck::Cleared) {
            DestroyTarget();
            DestroyBall();
            CreateTarget(m_iRound);
        }
        return;
    }
    if (check == RoundCheck::Cleared) ClearStageRound();
    if (check == RoundCheck::OutOfBalls) GameOver(1);
}

void GameBaseball::WarnTimeRunningOut() {
    if (m_Background)
        m_Background->runAction(eng::Sequence::create(
            {eng::TintTo::create(0.2, kWarningTint), eng::TintTo::create(0.2, eng::kWhite)}));
    eng::AudioEngine::shared().playEffect("Sounds/006-System06.ogg");
}

void GameBaseball::ClearStageRound() {
    m_bPlaying = false;
    m_iEarnCoin += BaseballRoundClearCoins(m_iRound, m_iBall);
    m_iTime = Values().stageSeconds;
    ++m_iRound;
    if (m_iRound <= kRoundCount) m_iBall = RoundBalls(m_iRound);
    m_iShownBall = 0;
    m_iUseItem = 0;
    DestroyTarget();
    DestroyBall();
    if (m_iRound > kRoundCount) {
        GameOver(2);
    } else {
        StartRound();
    }
}

bool GameBaseball::ApplyItem(int kind) {
    switch (kind) {
        case ITEM_ADD_TIME:
            m_iTime += kSecondsAdded;
            return true;
        case ITEM_ADD_BALL:
            m_iBall += kBallsAdded;
            return true;
        case ITEM_PAUSE:
            return PauseTargets();
        default:
            return false;
    }
}

bool GameBaseball::PauseTargets() {
    bool stopped = false;
    for (const targetbody& t : m_Targets) {
        for (b2Body* body : {t.pCan, t.pBox}) {
            if (!body || body->GetLinearVelocity().y == 0) continue;
            body->SetAngularVelocity(0);
            body->SetLinearVelocity({0, 0});
            body->SetGravityScale(0);
            stopped = true;
        }
    }
    if (!stopped) {
        ShowMessage(IsKorean() ? "일시정지 대상 없음" : "No target to pause", kRefusalSeconds);
        return false;
    }
    m_bTargetsFloating = true;
    m_fPauseTime += kPauseSeconds;
    ShowMessage(HudText("PAUSE : %d", int(m_fPauseTime)).c_str(), kPauseSeconds);
    return true;
}

void GameBaseball::ResumeTargets() {
    m_bTargetsFloating = false;
    for (const targetbody& t : m_Targets)
        for (b2Body* body : {t.pCan, t.pBox})
            if (body) body->SetGravityScale(1);
}

void GameBaseball::ShowMessage(const char* text, float seconds) {
    if (m_MsgLabel) {
        m_MsgLabel->setString(text);
        m_MsgLabel->setColor(kMessageRed);
        m_MsgLabel->setVisible(true);
    }
    m_fMsgTime = seconds;
}
