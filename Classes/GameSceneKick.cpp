// The goal kick's shots: the kick from the swipe at the ball waiting at the kicker,
// the ball supply and the per-frame scoring and removal of spent balls.

#include <vector>

#include "GameScene.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Log.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

namespace {

constexpr int kMaxMarksPerFrame = 10;
constexpr int kMaxBallsInPlay = 10;
constexpr int kBonusEvery = 5;       // serials 5, 10, 15 ... are bonus balls
constexpr float kSwipeToSpeed = 30;  // points per second for one metre per second
constexpr float kKickSpin = 0.5f;    // rad/s
constexpr float kStillSpeed = 2;     // m/s: slower than this on the goal side is spent
constexpr float kRollBackSpeed = 1000;

constexpr const char* kBallPicture[] = {"Image/soccerball.png", "Image/soccerball-1.png"};

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() &&
           b.minY() <= a.maxY();
}

std::shared_ptr<eng::Action> KickerFrames() {
    std::vector<std::string> files;
    for (int frame : {1, 2, 3, 4, 5, 6, 1})
        files.push_back("Image/kitty/soccermotion" + std::to_string(frame) + ".png");
    auto animation = eng::Animation::create(files, 0.03);
    return animation ? eng::Animate::create(std::move(animation)) : nullptr;
}

}  // namespace

void GameScene::ThrowBall(const Swipe& swipe) {
    const float perSpeed = swipe.seconds * kSwipeToSpeed;
    m_vKick = {(swipe.end.x - swipe.start.x) / perSpeed * g_fMainScale,
               (swipe.end.y - swipe.start.y) / perSpeed * g_fMainScale};
    eng::log("speed:%f", double(m_vKick.x));
    swipe.body->SetLinearVelocity(m_vKick);
    swipe.body->SetAngularVelocity(kKickSpin);
    --m_iBall;
    m_iShotState = kShotThrown;
    if (m_Shooter) {
        if (auto frames = KickerFrames()) m_Shooter->runAction(std::move(frames));
    }
    eng::AudioEngine::shared().playEffect("Sounds/golf.ogg");
}

void GameScene::gameballCreatetick(float /*dt*/) {
    if (!m_Shooter || !m_Shooter->isVisible() || !m_bPlaying || m_iBall <= 0) return;
    if (m_iBallOnField == 0 && m_iShotState == kShotNone) m_iShotState = kShotReady;
    if (m_iShotState != kShotClear || m_iBallOnField > kMaxBallsInPlay - 1) return;

    const bool bonus = m_iBallSerial % kBonusEvery == 0 || m_iBonusBall > 0;
    if (bonus && m_iBonusBall > 0) --m_iBonusBall;
    const int kind = bonus ? KIND_BONUS_BALL : KIND_BALL;
    const eng::Vec2 kicker = m_Shooter->position();
    const eng::Size size = m_Shooter->contentSize();
    const eng::Vec2 feet{kicker.x - size.width * 0.5f * m_Shooter->scale(),
                         kicker.y - size.height * 0.4f * m_Shooter->scale()};
    auto texture = eng::TextureCache::shared().load(kBallPicture[kind - 1]);
    addNewSpriteAtPosition(feet, texture, kind, 1.0f, 0.7f, 0.3f, false);
    ++m_iBallSerial;
    ++m_iBallOnField;
    m_iShotState = kShotReady;
}

void GameScene::EventPlayStep(float /*dt*/) {
    MoveGoalpost();
    RemoveSpentBalls();
}

void GameScene::RemoveSpentBalls() {
    const float half = m_ScreenSize.width / 2;
    eng::Sprite* goal = m_pGoalBody ? SpriteOf(m_pGoalBody) : nullptr;
    const eng::Rect goalBox = goal ? goal->boundingBox() : eng::Rect{};
    const eng::Rect kicker = m_Shooter->boundingBox();
    std::vector<int> marks;
    bool atKicker = false;
    for (const auto& [body, ball] : m_BallMap) {
        if (ball.kind != KIND_BALL && ball.kind != KIND_BONUS_BALL) continue;
        eng::Sprite* sprite = SpriteOf(body);
        if (!sprite) continue;
        if (Overlap(kicker, sprite->boundingBox())) atKicker = true;
        const eng::Vec2 p = sprite->position();
        const float vx = body->GetLinearVelocity().x;
        const bool inGoal = goal && goalBox.contains(p);
        const bool spent = p.x < 0 || p.y < 0 || inGoal ||
                           (vx > 0 && vx < kRollBackSpeed && p.x > half) ||
                           (vx > -kStillSpeed && vx < kStillSpeed && p.x < half);
        // One mark per ball: a ball counted twice would take two off the balls in play. A ball
        // past the frame's limit waits, and so does its goal, which it must not score twice.
        if (!spent || int(marks.size()) >= kMaxMarksPerFrame) continue;
        marks.push_back(ball.serial);
        if (inGoal) ScoreGoal(ball.kind);
    }
    if (!atKicker) m_iShotState = kShotClear;
    for (int serial : marks) {
        if (serial <= 0) continue;
        DeleteBody(serial);
        --m_iBallOnField;
    }
}

void GameScene::ScoreGoal(int kind) {
    const EventValues& v = Values();
    const bool bonus = kind == KIND_BONUS_BALL;
    m_iPoint += bonus ? v.pointsBonus : v.pointsNormal;
    if (m_iGameMode == MODE_STAGE) m_iEarnCoin += bonus ? v.coinsBonus : v.coinsNormal;
    PlayGoalBanner();
    eng::AudioEngine::shared().playEffect("Sounds/Chime2.ogg");
}
