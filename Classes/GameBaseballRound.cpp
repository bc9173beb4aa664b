// The can knock-down's round: the per-frame play after the framework's part, the once-a-second
// round-end check, ranking mode's endless layouts and the in-play items.

#include "GameBaseball.h"
#include "data/RoundTables.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr int kWarningFrom = 4;  // seconds left from which every tick warns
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
        GameOver(kGameLost);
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
    if (check == RoundCheck::OutOfBalls) GameOver(kGameLost);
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
        GameOver(kGameAllClear);
    } else {
        StartRound();
    }
}

bool GameBaseball::ApplyItem(int kind) {
    switch (kind) {
        case ITEM_ADD_TIME:
        case ITEM_ADD_BALL:
            return EventLayer::ApplyItem(kind);
        case ITEM_PAUSE:
            // The moving targets stop, not a goal: with nothing moving the item is kept.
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
        ShowItemMessage(IsKorean() ? "일시정지 대상 없음" : "No target to pause", kRefusalSeconds);
        return false;
    }
    m_bTargetsFloating = true;
    m_fPauseTime += kPauseSeconds;
    ShowItemMessage(HudText("PAUSE : %d", int(m_fPauseTime)), kPauseSeconds);
    return true;
}

void GameBaseball::ResumeTargets() {
    m_bTargetsFloating = false;
    for (const targetbody& t : m_Targets)
        for (b2Body* body : {t.pCan, t.pBox})
            if (body) body->SetGravityScale(1);
}
