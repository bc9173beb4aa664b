// The goal kick's moving pieces: the goal sliding along the left edge and the obstacle figures
// of the later rounds.

#include <string>
#include <vector>

#include "GameScene.h"
#include "eng/Actions.h"
#include "eng/Log.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr int kFirstFigureRound = 9;
constexpr int kFastGoalRound = 10;  // the stage goal's speed stops growing here
constexpr float kSlideTop = 0.9f;   // fraction of h: the top edge of the pitch
constexpr float kFigureBottom = 0.1f;

// Where the figures of a round band stand, as fractions of (w, h).
struct FigureBand {
    int fromRound;
    std::vector<ScreenPlace> places;
};
const FigureBand kFigureBands[] = {
    {15, {{0.2f, 0.8f}, {0.25f, 0.5f}, {0.2f, 0.2f}}},
    {12, {{0.2f, 0.7f}, {0.2f, 0.3f}}},
    {9, {{0.2f, 0.5f}}},
};

struct Extent {
    float top;
    float bottom;
};
Extent ExtentOf(const eng::Sprite& sprite) {
    const float half = sprite.contentSize().height * 0.5f * sprite.scaleY();
    return {sprite.position().y + half, sprite.position().y - half};
}

void Slide(b2Body* body, float upper, float lower, float speed) {
    eng::Sprite* sprite = SpriteOf(body);
    if (!sprite) return;
    const Extent e = ExtentOf(*sprite);
    const float vy =
        SlideBetween(body->GetLinearVelocity().y, e.top, e.bottom, upper, lower, speed);
    body->SetLinearVelocity({0, vy});
}

float StageGoalSpeed(int round) {
    return (round < kFastGoalRound ? 4.0f * float(round) : 36.0f) * g_fMainScale;
}

// 5 at rounds 9 and 12, then 3 x g_fMainScale faster each round of the band.
float FigureSpeed(int round) {
    const int bandStart = round < 12 ? 27 : 36;
    return float(3 * round - bandStart) * g_fMainScale + 5;
}

}  // namespace

float SlideBetween(float vy, float top, float bottom, float upper, float lower, float speed) {
    if (vy == 0 && top < upper) return speed;
    if (vy > 0 && top >= upper) return 0;
    if (vy == 0 && top >= upper) return -speed;
    if (vy < 0 && bottom <= lower) return 0;
    if (vy == 0 && bottom <= lower) return speed;
    return vy;
}

void GameScene::MoveGoalpost() {
    if (m_fPauseTime != 0 || !m_pGoalBody) return;
    const float h = m_ScreenSize.height;
    if (m_iGameMode == MODE_STAGE) {
        Slide(m_pGoalBody, kSlideTop * h, 0, StageGoalSpeed(m_iRound));
        if (m_iRound >= kFirstFigureRound) MoveFigures();
        return;
    }
    if (m_pGoalBody->GetLinearVelocity().y != 0) {
        Slide(m_pGoalBody, m_fGoalTop, m_fGoalBottom, 0);
        return;
    }
    // Each standstill picks new turning points and a new speed, so the goal never settles.
    m_fGoalTop = h - EventRandom() * h / 5;
    m_fGoalBottom = EventRandom() * h / 5;
    const float speed = (EventRandom() * 10 + 10) * g_fMainScale;
    eng::log("%f, %f", double(m_fGoalTop), double(m_fGoalBottom));
    Slide(m_pGoalBody, m_fGoalTop, m_fGoalBottom, speed);
}

void GameScene::MoveFigures() {
    const float h = m_ScreenSize.height;
    const float speed = FigureSpeed(m_iRound);
    for (b2Body* figure : m_Defenders) Slide(figure, kSlideTop * h, kFigureBottom * h, speed);
}

void GameScene::CreateDefender(int round) {
    DestroyDefender();
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    for (const FigureBand& band : kFigureBands) {
        if (round < band.fromRound) continue;
        for (const ScreenPlace& place : band.places) {
            const int picture = int(EventRandom() * 10) % 4 + 1;
            auto texture =
                eng::TextureCache::shared().load(HudText("Image/goalpost/obstacle%d.png", picture));
            addNewSpriteAtPosition({place.x * w, place.y * h}, texture, KIND_FIGURE, 1.0f, 0.7f,
                                   0.3f, false);
        }
        return;
    }
}
