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

std::shared_ptr<eng::Action> GolferSwingFrames(float delay) {
    std::vector<std::string> files;
    for (int frame = 1; frame <= kSwingFrames; ++frame)
        files.push_back("Image/kitty/golfmotion" + std::to_string(frame) + ".png");
    files.push_back("Image/kitty/golfmotion1.png");
    auto animation = eng::Animation::create(files, delay);
    return animation ? eng::Animate::create(std::move(animation)) : nullptr;
}

}  // namespace

void GameGolf::OnTouchDown(eng::Vec2 at) {
    // A golfer not on the tee has no club to swing: a flick over the menu must not leave the
    // hidden club turning into the next game.
    if (!IsPlayReady()) return;
    // A grab whose finger was lifted over an open box never saw its lift; a new touch starts
    // fresh, or the held golfer would keep the next ball away.
    m_bTouchGolfer = false;
    const eng::Rect golfer = m_Shooter->boundingBox();
    const eng::Rect upperHalf(golfer.minX(), golfer.midY(), golfer.size.width,
                              golfer.size.height / 2);
    if (upperHalf.contains(at)) {
        m_bTouchGolfer = true;
        return;
    }
    eng::Sprite* club = SpriteOf(m_pClubBody);
    if (club && golfer.contains(club->position())) {
        m_pTouchBody = m_pClubBody;
        m_bTouchBall = true;
    }
}

bool GameGolf::ReadyToSwing() const {
    return m_bTouchBall && m_pClubBody && m_iBall > 0 && m_iShotState == kShotReady;
}

void GameGolf::OnTouchMoved(const Swipe& swipe, const eng::TouchSet& /*touches*/) {
    if (ReadyToSwing()) {
        if (FlickSwings(swipe.start.x, swipe.end.x, m_ScreenSize.width, FlickEnd::Moving))
            Swing(swipe, FlickEnd::Moving);
        return;
    }
    if (m_bTouchGolfer) DragGolferTo(swipe.end);
}

void GameGolf::OnTouchLifted(const Swipe& swipe) {
    if (ReadyToSwing()) {
        m_pClubBody->SetAwake(true);
        if (FlickSwings(swipe.start.x, swipe.end.x, m_ScreenSize.width, FlickEnd::Lifted))
            Swing(swipe, FlickEnd::Lifted);
    }
    m_bTouchGolfer = false;
}

void GameGolf::Swing(const Swipe& swipe, FlickEnd end) {
    m_fTouchTime = swipe.seconds;
    const eng::Vec2 d{swipe.end.x - swipe.start.x, swipe.end.y - swipe.start.y};
    m_vKick = SwingVelocity(d, m_fTouchTime, m_ScreenSize.width, g_fMainScale);
    eng::log("%f", double(m_vKick.x));
    m_pClubBody->SetAngularVelocity(kBackSwing);
    --m_iBall;
    if (end == FlickEnd::Moving) m_iShotState = kShotThrown;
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
