// The finger slides the cat along the ground: only its horizontal movement counts, the cat keeps
// standing on the round's ground, and a jump of more than a fifth of the screen (a second finger
// far from the first) is ignored.

#include "GameSoccer.h"
#include "GameSoccerRules.h"
#include "eng/Log.h"

void GameSoccer::OnTouchMoved(const Swipe& /*swipe*/, const eng::TouchSet& touches) {
    if (!m_CharSprite || !m_pCharBody) return;
    const int count = int(touches.size());
    for (int pass = 0; pass < count; ++pass) {
        eng::log("TOUCHES:%d", count);
        eng::log("count:%d", pass);
        eng::log("Prior:%d ", 0);
        const eng::Vec2 at = convertToNodeSpace(touches[static_cast<std::size_t>(pass)].location);
        const eng::Vec2 delta{at.x - m_ptTouchStart.x, at.y - m_ptTouchStart.y};
        const float half = m_CharSprite->contentSize().width * m_CharSprite->scaleX() * 0.5f;
        const auto x = CharacterX(m_CharSprite->position(), delta, half, m_ScreenSize.width);
        if (!x) return;
        m_ptTouchStart = at;
        PlaceCharacter(*x);
        eng::log("MOVETouch:%0.2f", double(at.x));
        eng::log("MOVECHAR:%0.2f", double(delta.x));
    }
}
