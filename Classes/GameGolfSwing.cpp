// Golf's touch control: a touch arms the club (or, in the golfer's upper half, grabs the golfer
// to move him a little), a leftward flick swings it, and the club turns back, down through the
// ball and comes to rest again.

#include <string>
#include <vector>

#include "GameGolf.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Log.h"
#include "shared/Globals.h"

namespace {

constexpr float kBackSwing = 5;  // rad/s, counter-clockwise: the club lifts first
constexpr int kSwingFrames = 9;

eng::Sprite* SpriteOf(b2Body* body) {
    return body ? reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer) : nullptr;
}

std::shared_ptr<eng::Action> GolferSwingFrames(float delay) {
    std::vector<std::string> files;
    for (int frame = 1; frame <= kSwingFrames; ++frame)
        files.push_back("Image/kitty/golfmotion" + std::to_string(frame) + ".png");
    files.push_back("Image/kitty/golfmotion1.png");
    auto animation = eng::Animation::create(files, delay);
    return animation ? eng::Animate::create(std::move(animation)) : nullptr;
}

}  // namespace

void GameGolf::onTouchesBegan(const eng::TouchSet& touches) {
    // An open box owns the screen, and a golfer not on the tee has no club to swing: a flick
    // over the menu must not leave the hidden club turning into the next game.
    if (touches.empty() || !IsPlayReady() || AnyBoxOpen()) return;
    m_ptTouchStart = convertToNodeSpace(touches.front().location);
    const eng::Rect golfer = m_Shooter->boundingBox();
    const eng::Rect upperHalf(golfer.minX(), golfer.midY(), golfer.size.width,
                              golfer.size.height / 2);
    if (upperHalf.contains(m_ptTouchStart)) {
        m_bTouchGolfer = true;
        return;
    }
    eng::Sprite* club = SpriteOf(m_pClubBody);
    if (club && golfer.contains(club->position())) {
        m_pTouchBody = m_pClubBody;
        m_bTouchBall = true;
    }
}

void GameGolf::onTouchesMoved(const eng::TouchSet& touches) {
    if (touches.empty() || AnyBoxOpen()) return;
    const eng::Vec2 at = convertToNodeSpace(touches.front().location);
    if (m_bTouchBall && m_iBall > 0 && m_iShotState == 1) {
        if (FlickSwings(m_ptTouchStart.x, at.x, m_ScreenSize.width, FlickEnd::Moving))
            Swing(at, FlickEnd::Moving);
        return;
    }
    if (m_bTouchGolfer) DragGolferTo(at);
}

void GameGolf::onTouchesEnded(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    const eng::Vec2 at = convertToNodeSpace(touches.front().location);
    ItemTouchesEnded(at);
    if (m_bTouchBall && m_iBall > 0 && m_iShotState == 1 && m_pClubBody && !AnyBoxOpen()) {
        m_pClubBody->SetAwake(true);
        if (FlickSwings(m_ptTouchStart.x, at.x, m_ScreenSize.width, FlickEnd::Lifted))
            Swing(at, FlickEnd::Lifted);
    }
    m_bTouchBall = false;
    m_bTouchGolfer = false;
}

void GameGolf::Swing(eng::Vec2 at, FlickEnd end) {
    m_fTouchTime = SwingSeconds(m_fTouchTime);
    const eng::Vec2 d{at.x - m_ptTouchStart.x, at.y - m_ptTouchStart.y};
    m_vKick = SwingVelocity(d, m_fTouchTime, m_ScreenSize.width, g_fMainScale);
    eng::log("%f", double(m_vKick.x));
    m_pClubBody->SetAngularVelocity(kBackSwing);
    --m_iBall;
    if (end == FlickEnd::Moving) m_iShotState = 2;
    if (auto frames = GolferSwingFrames(SwingFrameDelay(m_vKick.x))) {
        m_Shooter->stopAllActions();
        m_Shooter->runAction(std::move(frames));
    }
    eng::AudioEngine::shared().playEffect("Sounds/golf.ogg");
    m_fTouchTime = 0;
    if (end == FlickEnd::Moving) m_bTouchBall = false;
}

void GameGolf::TurnClub() {
    if (!m_pClubBody) return;
    switch (ClubStepAt(m_pClubBody->GetAngle())) {
        case ClubStep::SwingDown:
            // The faster the flick, the faster the club comes down through the ball.
            m_pClubBody->SetAngularVelocity(m_vKick.x);
            return;
        case ClubStep::BackAtRest:
            m_pClubBody->SetAngularVelocity(0);
            m_pClubBody->SetTransform(m_pClubBody->GetPosition(), 0);
            return;
        case ClubStep::Turning:
            return;
    }
}

void GameGolf::DragGolferTo(eng::Vec2 at) {
    const eng::Vec2 delta{at.x - m_ptTouchStart.x, at.y - m_ptTouchStart.y};
    m_Shooter->setPosition(DragGolfer(m_Shooter->position(), delta, m_ptGolferHome,
                                      m_Shooter->contentSize(), m_Shooter->scale(), m_ScreenSize,
                                      g_fMainScale));
    m_ptTouchStart = at;
    MoveClubToGolfer();
}
