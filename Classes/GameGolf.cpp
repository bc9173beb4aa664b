/*
 * Sets up golf's lasting parts and switches them on and off around play. CreateScenery makes the
 * sprites hidden, and CreatePermanentBodies then hangs the club on the golfer, so the scenery must
 * have succeeded first. A course build later moves golfer, club, hole and flag to their real
 * places and shows the course pictures. PrepareGoalForGame readies the club for a game, and
 * ClearPitch hides the pieces again without destroying the club, which the next game reuses.
 */
#include "GameGolf.h"

#include "GameGolfValues.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

namespace {

// Club and windmill are kinematic: they move by the velocity or transform given to them and strike
// the dynamic balls without being pushed back or pulled down by gravity.
constexpr BodyKind kGolfKinds[] = {
    {GOLF_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, 0},
    {GOLF_BONUS_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, 0},
    {GOLF_CLUB, BodyShape::ShapeCache, b2_kinematicBody, BodyRole::Other, 0},
    {GOLF_WINDMILL, BodyShape::Box, b2_kinematicBody, BodyRole::Obstacle, 0},
};

// Per-resolution art: the smallest height band a club picture and shape were drawn for.
struct ClubBand {
    float minHeight;
    ClubShape club;
};
// Must run from tallest to lowest, as the first band that fits wins: a height of 1080 takes the
// first, 720 the second and 599 the last.
constexpr ClubBand kClubBands[] = {
    {900, {"Image/Golf/1080/golfclub.png", "golfclub1080"}},
    {600, {"Image/Golf/720/golfclub.png", "golfclub720"}},
    {0, {"Image/Golf/480/golfclub.png", "golfclub480"}},
};

constexpr int kClubZ = 8;
constexpr int kOverlayZ = 7;
constexpr int kHoleZ = 5;
constexpr int kStandZ = 1;

}  // namespace

ClubShape ClubShapeForHeight(float screenHeight) {
    for (const ClubBand& band : kClubBands)
        if (screenHeight >= band.minHeight) return band.club;
    return kClubBands[std::size(kClubBands) - 1].club;
}

std::shared_ptr<GameGolf> GameGolf::create() {
    return createEvent<GameGolf>();
}

GameGolf::GameGolf() : EventLayer(GolfValues()) {}

std::span<const BodyKind> GameGolf::BodyKinds() const {
    return kGolfKinds;
}

std::string GameGolf::ShapeName(int kind) const {
    if (kind != GOLF_CLUB) return {};
    return ClubShapeForHeight(m_ScreenSize.height).shape;
}

bool GameGolf::CreateScenery() {
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    m_Background = AddBackground("Image/Golf/round1.png");
    if (!m_Background) return false;
    // The overlay may be missing, unlike the background and the golfer. It is stretched by the
    // background's size, not its own, so both pictures get the same factors.
    if (auto overlay = eng::Sprite::create("Image/Golf/round1-ground.png")) {
        const eng::Size back = m_Background->contentSize();
        overlay->setAnchorPoint({0, 0});
        overlay->setPosition(0, 0);
        overlay->setScaleX(w / back.width);
        overlay->setScaleY(h / back.height);
        overlay->setVisible(false);
        m_GroundOverlay = overlay.get();
        addChild(overlay, kOverlayZ);
    }
    m_HoleSprite[0] = AddScaledSprite("Image/Golf/hall.png", {0.5f, 0.5f}, kHoleZ, false);
    m_HoleSprite[1] = AddScaledSprite("Image/Golf/hall2.png", {0.5f, 0.5f}, kHoleZ, false);
    m_FlagSprite = AddScaledSprite("Image/Golf/flag.png", {0.5f, 0.5f}, kHoleZ, false);

    m_Shooter = AddScaledSprite("Image/kitty/golfmotion1.png", {0.9f, 0}, 0, false);
    if (!m_Shooter) return false;
    const float golferH = m_Shooter->contentSize().height;
    // A provisional place until PlaceGolfer sets him on a tee. His feet are at a tenth of the
    // height: with h 720 and a 200 point picture at scale 1, y is 72 + 100 = 172.
    m_Shooter->setPosition(0.9f * w, h / 10 + golferH * 0.5f * g_fMainScale);
    m_ptGolferHome = m_Shooter->position();

    const char* stands[] = {"Image/Golf/windmill.png", "Image/Golf/windmill_1.png"};
    const float standX[] = {0.5f, 0.7f};
    for (std::size_t i = 0; i < m_WindmillStand.size(); ++i) {
        eng::Sprite* stand = AddScaledSprite(stands[i], {standX[i], 0}, kStandZ, false);
        if (stand)
            stand->setPosition(standX[i] * w,
                               0.2f * h + stand->contentSize().height * 0.5f * g_fMainScale);
        m_WindmillStand[i] = stand;
    }
    return true;
}

void GameGolf::CreateGround() {
    // The world keeps a bounds body as every event's does; golf's course is m_pCourseBody.
    b2BodyDef def;
    m_pGroundBody = m_pWorld->CreateBody(&def);
    // The box has no extent, so balls get no floor from it. CreateFixture copies the shape, which
    // may therefore be a local.
    b2PolygonShape nothing;
    nothing.SetAsBox(0, 0);
    b2FixtureDef fixture;
    fixture.shape = &nothing;
    fixture.density = 0;
    fixture.friction = 0.2f;
    fixture.restitution = 0;
    m_pGroundBody->CreateFixture(&fixture);
}

bool GameGolf::CreatePermanentBodies() {
    // Without its club golf cannot play at all (its clock and play step wait for the club), so a
    // missing shape list or club picture fails the build like any required picture.
    if (!eng::ShapeCache::shared().addShapesWithFile(kShapeList)) return false;
    // Picture and shape must come from the same band, or the club would strike where it is not
    // drawn; ShapeName picks its band from the same height.
    const ClubShape club = ClubShapeForHeight(m_ScreenSize.height);
    auto texture = eng::TextureCache::shared().load(club.picture);
    if (!texture) return false;
    m_pClubBody =
        addNewSpriteAtPosition(m_Shooter->position(), texture, GOLF_CLUB, 1.0f, 0.7f, 0.3f, false);
    eng::Sprite* sprite = SpriteOf(m_pClubBody);
    if (!sprite) return false;
    sprite->setZOrder(kClubZ);
    sprite->setVisible(false);
    return true;
}

bool GameGolf::IsPlayReady() const {
    return m_pClubBody && m_Shooter && m_Shooter->isVisible();
}

void GameGolf::PrepareGoalForGame() {
    m_bTouchGolfer = false;
    if (m_pClubBody) {
        // Stops any swing left from the last game. The angle is not reset here; the course build
        // does that through MoveClubToGolfer.
        m_pClubBody->SetLinearVelocity({0, 0});
        m_pClubBody->SetAngularVelocity(0);
    }
    if (eng::Sprite* club = SpriteOf(m_pClubBody)) club->setVisible(true);
    // Ranking mode plays one random course for the whole game, with no round announcement.
    if (m_iGameMode == MODE_RANKING) CreateGround(GOLF_RANDOM_COURSE);
}

void GameGolf::ClearPitch() {
    EventLayer::ClearPitch();
    for (eng::Sprite* sprite :
         {m_GroundOverlay, m_HoleSprite[0], m_HoleSprite[1], m_FlagSprite, SpriteOf(m_pClubBody)})
        if (sprite) sprite->setVisible(false);
    HideWindmillStands();
}
