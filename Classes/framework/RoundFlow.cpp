// Round flow of every event: a new game's values, the round announcement, the once-a-second
// clock and the decision at a round's end.

#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Log.h"
#include "framework/EventLayer.h"
#include "framework/EventRandom.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr const char* kWarningSound = "Sounds/006-System06.ogg";
constexpr int kWarningFrom = 4;  // seconds left from which every tick warns
constexpr eng::Color3 kWarningTint{150, 0, 0};

// Takes a saved continue value once; otherwise the value a new game starts from.
int TakeOnce(int& saved, int fallback) {
    // 0 stands for nothing saved. With 7 saved and a fallback of 1, the first call gives 7 and
    // clears the store, so the next gives 1.
    if (saved == 0) return fallback;
    const int value = saved;
    saved = 0;
    return value;
}

// The hidden test field may start a game above round 15; the picture of round 15 stands in.
std::size_t RoundIndex(int round) {
    if (round < 1) return 0;
    if (round > kRoundCount) return kRoundCount - 1;
    return static_cast<std::size_t>(round - 1);
}

}  // namespace

int EventLayer::RoundBalls(int round) const {
    if (!m_Values.roundBalls) return m_Values.stageBalls;
    return RoundValue(*m_Values.roundBalls, round);
}

std::string EventLayer::RoundBoxText(int round) const {
    const bool korean = g_NationCode == NATION_KOREAN;
    const auto* fixed = korean ? m_Values.roundTextsKorean : m_Values.roundTextsEnglish;
    if (fixed) return fixed[RoundIndex(round)];
    return HudText(TextFor(m_Values.roundText, korean), RoundTarget(round));
}

int EventLayer::RoundTarget(int round) const {
    // A target of 0 is met by zero points, so an event without a table does not lose a round for
    // lack of points in EndStageRound.
    if (!m_Values.roundTable) return 0;
    return RoundValue(*m_Values.roundTable, round);
}

// Fills in a stage game's values first, then overwrites time, round and balls for ranking. The
// round has to be set before RoundBalls, which looks the balls up by it.
void EventLayer::InitGameValue(int mode) {
    m_bTouchBall = false;
    m_iGameMode = mode;
    // Round-point events leave a continue's points for the round start to take.
    const bool leaveForRound = m_Values.pointsPerRound && m_iContinuePoint != 0;
    // StartRound takes the continue points itself for such events; taking them here would leave it
    // 0 and lose them.
    m_iPoint = leaveForRound ? m_iContinuePoint : TakeOnce(m_iContinuePoint, g_iStartPoint);
    m_iTime = m_Values.firstRoundSeconds > 0 ? m_Values.firstRoundSeconds : m_Values.stageSeconds;
    m_iRound = TakeOnce(m_iContinueRound, g_iStartRound);
    m_iItemboxTime = -1;
    m_bItembox = false;
    m_fPauseTime = 0;
    m_fClearTime = 0;
    m_iBonusBall = 0;
    m_iBall = RoundBalls(m_iRound);
    m_iShownBall = 0;
    m_iBallSerial = 1;
    m_iBallOnField = 0;
    m_iShotState = kShotNone;
    m_fTouchTime = 0;
    m_iEarnCoin = 0;
    m_fShownCoin = 0;
    m_iUseItem = 0;
    m_fMsgTime = 0;
    m_fGoalTop = 0;
    m_fGoalBottom = 0;
    if (mode == MODE_RANKING) {
        m_iTime = m_Values.rankingSeconds;
        m_iRound = m_Values.rankingRound;
        m_iBall = m_Values.rankingBalls;
    }
    LayoutPlayItemCards();
    CreateContinueCard();
    // Ranking mode does not go through StartRound, so figures left from an earlier game have to go
    // here.
    DestroyDefender();
    PrepareGoalForGame();
    m_pTouchBody = nullptr;
}

// InitGameValue must run before StartRound, which reads the round and the continue points. Ranking
// has no announcement, so play begins at once.
void EventLayer::StartGame(int mode) {
    if (m_Menu) m_Menu->setVisible(false);
    if (m_GameoverSprite) m_GameoverSprite->setVisible(false);
    if (m_MenuBack) m_MenuBack->setVisible(false);
    if (m_Shooter) m_Shooter->setVisible(true);
    InitGameValue(mode);
    if (mode == MODE_STAGE) {
        StartRound();
    } else {
        m_bPlaying = true;
    }
}

// With a picture to show, m_bPlaying stays false during the announcement, which keeps gametimetick
// from counting; callBackShoot sets it when the picture is done. Without one, play is switched on
// right here, or the round would not start.
void EventLayer::StartRound() {
    m_RoundBox->SetText(RoundBoxText(m_iRound).c_str());
    // The box pauses the director: the picture below waits until the player closes it.
    m_RoundBox->TesaBoxOpen(nullptr);

    if (eng::Sprite* picture = m_RoundSprite[RoundIndex(m_iRound)]) {
        // The previous showing of this picture faded it out.
        picture->setOpacity(255);
        picture->setVisible(true);
        picture->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.5, 2 * g_fMainScale),
             eng::Spawn::create(
                 {eng::ScaleTo::create(0.5, 0.5f * g_fMainScale), eng::FadeOut::create(0.5)}),
             eng::CallFunc::create([this](eng::Node* node) { callBackShoot(node); })}));
    } else {
        m_bPlaying = true;
    }
    // Continue points count for one round, and later rounds begin at 0. Other events carry their
    // points over.
    if (m_Values.pointsPerRound) m_iPoint = TakeOnce(m_iContinuePoint, 0);
    CreateDefender(m_iRound);
    MovePlayer();

    if (m_Itembox) {
        m_Itembox->stopAllActions();
        m_Itembox->setVisible(false);
    }
    m_iItemboxTime = int(EventRandom() * float(m_Values.itemboxTimeRange));
    m_bItembox = false;
    eng::log("Itembox : %d", m_iItemboxTime);
    FinishRoundStart();
}

// The animation leaves the picture at half size, so the scale is reset for its next showing. The
// picture is found by m_iRound, which must not change between StartRound and this call.
void EventLayer::callBackShoot(eng::Node* /*node*/) {
    if (eng::Sprite* picture = m_RoundSprite[RoundIndex(m_iRound)]) {
        picture->setVisible(false);
        picture->setScale(g_fMainScale);
    }
    m_bPlaying = true;
}

bool EventLayer::IsPlayReady() const {
    return m_pGoalBody && m_Shooter && m_Shooter->isVisible();
}

void EventLayer::StopMovingGoal() {
    if (m_pGoalBody) m_pGoalBody->SetLinearVelocity({0, 0});
}

void EventLayer::PrepareGoalForGame() {
    StopMovingGoal();
    if (eng::Sprite* goal = SpriteOf(m_pGoalBody)) goal->setVisible(true);
}

// The sprite is looked up through the body, so its actions are stopped before the body goes.
// Clearing the pointer keeps a second call from removing the same body twice.
void EventLayer::RemoveHazard() {
    m_iHazardState = kHazardNone;
    if (!m_pHazardBody) return;
    if (eng::Sprite* sprite = SpriteOf(m_pHazardBody)) sprite->stopAllActions();
    RemoveBodyAndSprite(m_pHazardBody);
    m_pHazardBody = nullptr;
}

void EventLayer::WarnTimeRunningOut() {
    if (m_Background)
        m_Background->runAction(eng::Sequence::create(
            {eng::TintTo::create(0.2, kWarningTint), eng::TintTo::create(0.2, eng::kWhite)}));
    eng::AudioEngine::shared().playEffect(kWarningSound);
}

// A time of 1 drops to 0 in one tick and TimeUp follows in the next, so 0 stays on screen for a
// second.
void EventLayer::gametimetick(float /*dt*/) {
    if (!IsPlayReady() || !m_bPlaying) return;
    const bool stage = m_iGameMode == MODE_STAGE;
    if (m_iTime > 0) {
        --m_iTime;
        if (m_iTime <= kWarningFrom) WarnTimeRunningOut();
        // With no balls left to shoot and none in m_BallMap, the round is settled without waiting
        // for the clock.
        if (stage && m_iBall == 0 && m_BallMap.empty()) EndStageRound();
    } else {
        TimeUp();
    }
    if (stage) {
        SetHudText(m_TimeLabel, "Time : %d    Ball : %d", m_iTime, m_iBall);
    } else {
        SetHudText(m_TimeLabel, "Time : %d", m_iTime);
    }
    if (m_Values.hazards.chance > 0) ThrowHazardWhenDue();
}

// Stage mode is judged by its points. Ranking is not measured against a target, so it ends as
// kGameLost whatever the score and clears the field itself.
void EventLayer::TimeUp() {
    StopMovingGoal();
    m_bPlaying = false;
    if (m_iGameMode == MODE_STAGE) {
        EndStageRound();
    } else {
        DestroyBall();
        DestroyDefender();
        GameOver(kGameLost);
    }
}

// Reaching the target is enough: for a target of 500, 500 passes and 499 loses. The check and the
// coins come before ++m_iRound and the new m_iBall because they need the finished round and the
// balls left over.
void EventLayer::EndStageRound() {
    StopMovingGoal();
    m_bPlaying = false;
    if (m_iPoint < RoundTarget(m_iRound)) {
        GameOver(kGameLost);
        return;
    }
    if (m_Values.roundClearCoins) m_iEarnCoin += m_Values.roundClearCoins(m_iRound, m_iBall);
    m_iTime = m_Values.stageSeconds;
    ++m_iRound;
    m_iBall = RoundBalls(m_iRound);
    m_iShownBall = 0;
    m_iUseItem = 0;
    DestroyBall();
    DestroyDefender();
    RemoveHazard();
    // Winning round 15 makes m_iRound 16, which ends the game instead of starting a round.
    if (m_iRound > kRoundCount) {
        GameOver(kGameAllClear);
    } else {
        StartRound();
    }
}
