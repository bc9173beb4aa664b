// The basketball's moving pieces: the hoop sliding up and down with its net and the defenders
// of the late rounds.

#include <string>
#include <vector>

#include "GameBasketball.h"
#include "GameScene.h"
#include "eng/Log.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

using namespace basketball;

namespace {

// Matches the lowest band in DefenderPlaces; earlier rounds have no defenders to move.
constexpr int kFirstDefenderRound = 10;
constexpr float kSlideTop = 0.9f;  // fraction of h
constexpr float kDefenderBottom = 0.1f;

// Hands SlideBetween the sprite's scaled top and bottom edges rather than its centre: 200 points
// high at y 360 gives 460 and 260. Limits are in points, speeds in metres per second.
void Slide(b2Body* body, float upper, float lower, float speed) {
    eng::Sprite* sprite = SpriteOf(body);
    if (!sprite) return;
    const float half = sprite->contentSize().height * 0.5f * sprite->scaleY();
    const float y = sprite->position().y;
    const float vy =
        SlideBetween(body->GetLinearVelocity().y, y + half, y - half, upper, lower, speed);
    body->SetLinearVelocity({0, vy});
}

}  // namespace

// Reads the same StageHoopSpeed as MoveGoalpost, so the pause item is refused in just those stage
// rounds, below 3, where the hoop stands.
bool GameBasketball::HoopMoves() const {
    return m_iGameMode == MODE_RANKING || StageHoopSpeed(m_iRound, g_fMainScale) > 0;
}

// Runs first in the frame's play step, so the basket test later in that step sees the net at the
// hoop's current place.
void GameBasketball::MoveGoalpost() {
    if (m_fPauseTime != 0 || !m_pGoalBody) return;
    const float h = m_ScreenSize.height;
    if (m_iGameMode == MODE_STAGE) {
        // At scale 1, round 5 gives 9 and round 9 onwards stays at 21.
        const float speed = StageHoopSpeed(m_iRound, g_fMainScale);
        if (speed > 0) Slide(m_pGoalBody, kSlideTop * h, 0, speed);
        if (m_iRound >= kFirstDefenderRound) MoveDefenders();
    } else if (m_pGoalBody->GetLinearVelocity().y != 0) {
        // While the hoop moves, the turning points from the last draw stay in force; only a
        // vertical speed of exactly zero leads to a new draw.
        Slide(m_pGoalBody, m_fGoalTop, m_fGoalBottom, 0);
    } else {
        // Each standstill picks new turning points and a new speed, so the hoop never settles.
        m_fGoalTop = h - EventRandom() * h / 5;
        m_fGoalBottom = EventRandom() * h / 5;
        const float speed = (EventRandom() * 10 + 3) * g_fMainScale;
        eng::log("%f, %f", double(m_fGoalTop), double(m_fGoalBottom));
        Slide(m_pGoalBody, m_fGoalTop, m_fGoalBottom, speed);
    }
    HangNet();
}

void GameBasketball::MoveDefenders() {
    const float h = m_ScreenSize.height;
    // At scale 1 the speed is 5 in round 10 and 8 in round 11, drops back to 5 in round 12 as a
    // second defender joins, then climbs by 3 a round.
    const float speed = DefenderSpeed(m_iRound, g_fMainScale);
    for (b2Body* defender : m_Defenders) Slide(defender, kSlideTop * h, kDefenderBottom * h, speed);
}

// Clears the old defenders first, so repeated calls don't pile them up, and a round below 10 just
// empties the court. On a 1280 by 720 screen, round 12 places them at (384, 504) and (448, 216).
void GameBasketball::CreateDefender(int round) {
    DestroyDefender();
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    for (const eng::Vec2& place : DefenderPlaces(round)) {
        // Picks picture 1 or 2 by the parity of the first decimal: 0.37 gives 3, so picture 2.
        const int picture = int(EventRandom() * 10) % 2 + 1;
        auto texture =
            eng::TextureCache::shared().load(HudText("Image/Basketball/obstacle%d.png", picture));
        addNewSpriteAtPosition({place.x * w, place.y * h}, texture, KIND_DEFENDER, 500.0f, 0.5f,
                               0.2f, false);
    }
}
