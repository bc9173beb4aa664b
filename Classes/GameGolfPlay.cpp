// Golf's play: the ball supply at the golfer's feet, the per-frame club and windmill motion,
// holes scored and spent balls removed, and the in-play items that act on the windmills.

#include <vector>

#include "GameGolf.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr int kMaxMarksPerFrame = 10;
constexpr int kMaxBallsInPlay = 10;
constexpr int kBonusEvery = 5;  // serials 5, 10, 15 ... are bonus balls
constexpr float kEffectSeconds = 5;
constexpr float kEffectMessageSeconds = 5;
constexpr float kRefusalMessageSeconds = 2;

constexpr const char* kBallPicture[] = {"Image/Golf/golfball.png", "Image/Golf/golfball-1.png"};

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() &&
           b.minY() <= a.maxY();
}

}  // namespace

void GameGolf::gameballCreatetick(float /*dt*/) {
    if (!m_Shooter || !m_Shooter->isVisible() || !m_bPlaying || !m_pClubBody) return;
    // A ball made while the club still turns would be struck by the end of that swing.
    if (m_pClubBody->GetAngle() != 0 || m_bTouchGolfer || m_iBall < 1) return;
    if (m_iBallOnField == 0 && m_iShotState == kShotNone) m_iShotState = kShotReady;
    if (m_iShotState != kShotClear || m_iBallOnField >= kMaxBallsInPlay) return;

    const bool bonus = m_iBallSerial % kBonusEvery == 0 || m_iBonusBall > 0;
    if (m_iBonusBall > 0) --m_iBonusBall;
    const int kind = bonus ? GOLF_BONUS_BALL : GOLF_BALL;
    auto texture = eng::TextureCache::shared().load(kBallPicture[kind - 1]);
    if (!texture) return;
    const eng::Vec2 at = BallAtTee(m_ptGolferHome, m_Shooter->contentSize(), m_Shooter->scale(),
                                   texture->size(), g_fMainScale);
    addNewSpriteAtPosition(at, texture, kind, 10.0f, 0.7f, 0.3f, false);
    ++m_iBallSerial;
    ++m_iBallOnField;
    m_iShotState = kShotReady;
}

void GameGolf::EventPlayStep(float /*dt*/) {
    TurnClub();
    TurnWindmills();
    RemoveSpentBalls();
}

void GameGolf::RemoveSpentBalls() {
    const float w = m_ScreenSize.width;
    const eng::Rect golfer = m_Shooter->boundingBox();
    std::vector<int> marks;
    bool atGolfer = false;
    for (const auto& [body, ball] : m_BallMap) {
        if (ball.kind != GOLF_BALL && ball.kind != GOLF_BONUS_BALL) continue;
        eng::Sprite* sprite = SpriteOf(body);
        if (!sprite) continue;
        if (Overlap(golfer, sprite->boundingBox())) atGolfer = true;
        const BallFate fate = JudgeBall(
            {sprite->position(), body->GetPosition(), body->GetLinearVelocity().x, body->IsAwake()},
            w);
        // One mark per ball: a ball counted twice would take two off the balls in play. A ball
        // past the frame's limit waits, and so does its hole, which it must not score twice.
        if (fate == BallFate::Stays || int(marks.size()) >= kMaxMarksPerFrame) continue;
        marks.push_back(ball.serial);
        if (fate == BallFate::Holed) ScoreHole(ball.kind);
    }
    if (!atGolfer) m_iShotState = kShotClear;
    for (int serial : marks) {
        if (serial <= 0) continue;
        DeleteBody(serial);
        --m_iBallOnField;
    }
}

void GameGolf::ScoreHole(int kind) {
    const EventValues& v = Values();
    const bool bonus = kind == GOLF_BONUS_BALL;
    m_iPoint += bonus ? v.pointsBonus : v.pointsNormal;
    if (m_iGameMode == MODE_STAGE) m_iEarnCoin += bonus ? v.coinsBonus : v.coinsNormal;
    // Golf's banner stands at the centre: the hole is at the left edge.
    if (m_GoalSprite) m_GoalSprite->setPosition(m_ScreenSize.width / 2, m_ScreenSize.height / 2);
    PlayGoalBanner();
    eng::AudioEngine::shared().playEffect("Sounds/Chime2.ogg");
}

bool GameGolf::ApplyItem(int kind) {
    if (kind == ITEM_PAUSE) return PauseWindmills();
    return EventLayer::ApplyItem(kind);
}

bool GameGolf::PauseWindmills() {
    bool stopped = false;
    for (b2Body* mill : m_Defenders) {
        if (mill->GetAngularVelocity() == 0) continue;
        mill->SetAngularVelocity(0);
        mill->SetLinearVelocity({0, 0});
        stopped = true;
    }
    if (!stopped) {
        ShowItemMessage(IsKorean() ? "일시정지 대상 없음" : "No target to pause",
                        kRefusalMessageSeconds);
        return false;
    }
    m_fPauseTime += kEffectSeconds;
    ShowItemMessage(HudText("PAUSE : %d", int(m_fPauseTime)), kEffectMessageSeconds);
    return true;
}

void GameGolf::AddEventState(std::vector<EventStateEntry>& state) const {
    state.push_back({"m_bTouchGolfer", m_bTouchGolfer});
    state.push_back({"m_iCourse", m_iCourse});
    state.push_back({"m_fClubAngle", m_pClubBody ? m_pClubBody->GetAngle() : 0.0f});
}
