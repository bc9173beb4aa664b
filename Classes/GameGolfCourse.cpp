// Golf's course build and windmills: the course body replaced at every build, the golfer, club,
// hole and flag placed on the course, and the turning windmills of rounds 10 to 15.

#include <cstdio>

#include "GameGolf.h"
#include "data/GolfWindmills.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kMetresPerPoint = 1.0f / PTM_RATIO;

// Takes points and converts to metres for Box2D. The edge is two-sided, so it stops balls from
// either side.
void AddEdge(b2Body& body, eng::Vec2 from, eng::Vec2 to) {
    b2EdgeShape edge;
    edge.SetTwoSided({from.x * kMetresPerPoint, from.y * kMetresPerPoint},
                     {to.x * kMetresPerPoint, to.y * kMetresPerPoint});
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.density = 0;
    fixture.friction = 0.2f;
    fixture.restitution = 0;
    body.CreateFixture(&fixture);
}

// "Image/Golf/round%d.png" and its "-ground" foreground for the course's picture number.
std::string CoursePicture(int picture, const char* suffix) {
    char file[64];
    std::snprintf(file, sizeof file, "Image/Golf/round%d%s.png", picture, suffix);
    return file;
}

}  // namespace

void GameGolf::CreateGround(int course) {
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    // Destroying the body takes its edges with it, so courses do not pile up. Box2D forbids this
    // during a world step, so do not call this from a contact callback.
    if (m_pCourseBody) m_pWorld->DestroyBody(m_pCourseBody);
    b2BodyDef def;
    m_pCourseBody = m_pWorld->CreateBody(&def);
    // Added before the layout lookup, so a number without a layout still gets this wall.
    AddEdge(*m_pCourseBody, {w, 0}, {w, h});

    for (eng::Sprite* shown : {m_GroundOverlay, m_FlagSprite})
        if (shown) shown->setVisible(true);
    for (eng::Sprite* hole : m_HoleSprite)
        if (hole) hole->setVisible(false);

    // A draw of 0.37 gives int(4.7), course 4; 0.95 gives 10, which CourseOfRound maps to a
    // replayed layout. m_iCourse keeps the 10, not the layout's number.
    if (course == GOLF_RANDOM_COURSE) course = RankingCourse(EventRandom());
    const int layoutNumber = CourseOfRound(course);
    const GolfCourse* layout = CourseLayout(layoutNumber);
    m_iCourse = course;
    if (!layout) return;

    for (const CourseEdge& edge : CourseEdges(*layout, w, h))
        AddEdge(*m_pCourseBody, {edge.from.x * w, edge.from.y * h}, {edge.to.x * w, edge.to.y * h});
    PlaceGolfer(layout->teeHeight * h);
    // Pictures go by layout number, as replay rounds have no pictures of their own.
    ChangeSprite(m_Background, CoursePicture(layoutNumber, ""));
    ChangeSprite(m_GroundOverlay, CoursePicture(layoutNumber, "-ground"));
    PlaceHole(*layout);
}

void GameGolf::PlaceGolfer(float teeY) {
    if (!m_Shooter) return;
    m_Shooter->setPosition(
        GolferOnTee(m_ScreenSize.width, teeY, m_Shooter->contentSize(), m_Shooter->scale()));
    // Reads the golfer's position, so it must follow setPosition. The home saved next is the point
    // BallAtTee measures from.
    MoveClubToGolfer();
    m_ptGolferHome = m_Shooter->position();
}

void GameGolf::MoveClubToGolfer() {
    if (!m_pClubBody || !m_Shooter) return;
    const eng::Vec2 pivot =
        ClubAtGolfer(m_Shooter->position(), m_Shooter->contentSize(), m_Shooter->scale());
    // The angle must return to 0 as well: gameballCreatetick makes no ball while the club stands
    // at another angle.
    m_pClubBody->SetTransform({pivot.x * kMetresPerPoint, pivot.y * kMetresPerPoint}, 0);
    // The sprite follows at the next step; a paused director must not show it elsewhere.
    if (eng::Sprite* club = SpriteOf(m_pClubBody)) {
        club->setPosition(pivot);
        club->setRotation(0);
    }
}

void GameGolf::PlaceHole(const GolfCourse& course) {
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    eng::Sprite* hole = m_HoleSprite[course.hole == HolePicture::A ? 0 : 1];
    if (!hole) return;
    const float holeH = hole->contentSize().height * hole->scale();
    hole->setVisible(true);
    // With h 720, holeBaseY 0.2, holeDrop 0.5 and a hole 40 high, y is 144 - 20 = 124.
    hole->setPosition(course.holeX * w, course.holeBaseY * h - course.holeDrop * holeH);
    if (!m_FlagSprite) return;
    const float flagH = m_FlagSprite->contentSize().height * m_FlagSprite->scale();
    // Sets the flag's foot half a hole height below its base line. With flagBaseY 0.2, h 720, a
    // hole 40 high and a flag 100 high, the centre is at 144 - 20 + 50 = 174 and the foot at 124.
    m_FlagSprite->setPosition(course.flagX * w, course.flagBaseY * h - holeH / 2 + flagH / 2);
}

void GameGolf::ChangeSprite(eng::Sprite* sprite, const std::string& path) {
    if (!sprite) return;
    auto texture = eng::TextureCache::shared().load(path);
    // A missing picture keeps the one shown: a wrong course picture beats a blank screen.
    if (!texture) return;
    sprite->setTexture(std::move(texture));
}

void GameGolf::CreateDefender(int round) {
    // The round's course comes first: the windmills stand on it.
    CreateGround(round);
    // The last round's blades and stands go before new ones are built; otherwise they would stay
    // on the new course, and TurnWindmills would turn the old blades too.
    DestroyDefender();
    HideWindmillStands();
    BuildWindmills(round);
}

void GameGolf::BuildWindmills(int round) {
    const RoundWindmills* mills = WindmillsOfRound(round);
    if (!mills) return;
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    const float s = g_fMainScale;
    for (std::size_t i = 0; i < mills->count; ++i) {
        const WindmillPlace& place = mills->mills[i];
        // The place names which of the two stand sprites it uses, so stand must be 0 or 1. A
        // missing stand does not stop its blade from being built.
        if (eng::Sprite* stand = m_WindmillStand[std::size_t(place.stand)]) {
            stand->setPosition(place.x * w,
                               place.groundY * h + stand->contentSize().height * 0.5f * s);
            stand->setVisible(true);
        }
        auto blade = eng::TextureCache::shared().load(place.blade);
        if (!blade) continue;
        // The blade's centre is half its own scaled height above the ground: groundY 0.2, h 720
        // and a 200 high picture at scale 0.5 give 144 + 50 = 194.
        const eng::Vec2 at{place.x * w, place.groundY * h + float(blade->height()) * 0.5f * s};
        b2Body* body = addNewSpriteAtPosition(at, blade, GOLF_WINDMILL, 1.0f, 0.7f, 0.3f, false);
        if (eng::Sprite* sprite = SpriteOf(body)) sprite->setZOrder(1);
    }
}

void GameGolf::HideWindmillStands() {
    for (eng::Sprite* stand : m_WindmillStand)
        if (stand) stand->setVisible(false);
}

void GameGolf::TurnWindmills() {
    // Runs in each play step and sets the spin anew, so mills stopped by PauseWindmills turn again
    // once m_fPauseTime is exactly 0. Until then their zero spin is left alone.
    if (m_iRound < 10 || m_fPauseTime != 0) return;
    const RoundWindmills* mills = WindmillsOfRound(m_iRound);
    if (!mills) return;
    bool first = true;
    for (b2Body* body : m_Defenders) {
        body->SetAngularVelocity(first ? mills->spinFirst : mills->spinOthers);
        first = false;
    }
}
