// The touch path every event shares: boxes own the screen while open, the item cards see a lifted
// finger first, and the thrower swipe grabs and throws for the events that switch it on. The
// event's hooks see only what is left of a touch after that.

#include "framework/EventLayer.h"

namespace {

// A release in the same frame as the touch-down measured no time; the speed must stay finite.
constexpr float kNoTime = 0.01f;

}  // namespace

Swipe EventLayer::SwipeTo(eng::Vec2 end) const {
    return {m_ptTouchStart, end, m_fTouchTime == 0 ? kNoTime : m_fTouchTime, m_pTouchBody,
            m_bTouchBall};
}

void EventLayer::onTouchesBegan(const eng::TouchSet& touches) {
    // An open box owns the screen: a swipe beside its buttons must not play.
    if (touches.empty() || AnyBoxOpen()) return;
    m_ptTouchStart = convertToNodeSpace(touches.front().location);
    if (m_Values.swipe.on) GrabBallAtThrower();
    OnTouchDown(m_ptTouchStart);
}

void EventLayer::onTouchesMoved(const eng::TouchSet& touches) {
    if (touches.empty() || AnyBoxOpen()) return;
    const Swipe swipe = SwipeTo(convertToNodeSpace(touches.front().location));
    if (m_Values.swipe.on) ThrowerSwipeMoved(swipe);
    OnTouchMoved(SwipeTo(swipe.end), touches);
}

void EventLayer::onTouchesEnded(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    const eng::Vec2 at = convertToNodeSpace(touches.front().location);
    ItemTouchesEnded(at);
    if (!AnyBoxOpen()) {
        Swipe swipe = SwipeTo(at);
        swipe.lifted = true;
        if (m_Values.swipe.on) ThrowerSwipeLifted(swipe);
        swipe = SwipeTo(at);
        swipe.lifted = true;
        OnTouchLifted(swipe);
    }
    m_bTouchBall = false;
}

void EventLayer::GrabBallAtThrower() {
    if (!m_Shooter) return;
    const eng::Rect thrower = m_Shooter->boundingBox();
    for (const auto& [body, ball] : m_BallMap) {
        const eng::Sprite* sprite = SpriteOf(body);
        if (!sprite || !thrower.contains(sprite->position())) continue;
        m_pTouchBody = body;
        m_bTouchBall = true;
        // The swipe's duration is this touch's own, not what an earlier short swipe left.
        m_fTouchTime = 0;
        return;
    }
}

void EventLayer::ThrowerSwipeMoved(const Swipe& swipe) {
    const bool ready = m_bTouchBall && m_pTouchBody && m_iBall > 0 && m_iShotState == kShotReady;
    if (!ready || swipe.Leftwards() <= m_ScreenSize.width / m_Values.swipe.moveDivisor) return;
    ThrowBall(swipe);
    m_fTouchTime = 0;
    m_bTouchBall = false;
}

void EventLayer::ThrowerSwipeLifted(const Swipe& swipe) {
    if (!m_bTouchBall || !m_pTouchBody || m_iBall <= 0 || m_iShotState != kShotReady) return;
    // A swipe too short to throw still lets the ball fall from the thrower's hands.
    m_pTouchBody->SetAwake(true);
    if (swipe.Leftwards() <= m_ScreenSize.width / m_Values.swipe.liftDivisor) return;
    ThrowBall(swipe);
    m_fTouchTime = 0;
    m_bTouchBall = false;
}
