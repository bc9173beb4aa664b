#include "GameGolfRules.h"

#include <algorithm>

#include "framework/EventLayer.h"

namespace {

constexpr float kNoTime = 0.01f;
constexpr float kFlickToSwing = 500;  // points per second of flick for one rad/s
constexpr float kDesignWidth = 1280;
constexpr float kClubBack = 0.5f;    // rad: the back swing turns into the down swing here
constexpr float kClubDown = -2.0f;   // rad: the down swing ends here
constexpr float kHoleHeight = 1.0f;  // m above the screen bottom
constexpr float kHoleRight = 0.3f;   // fraction of w
constexpr float kTeeRight = 0.82f;   // fraction of w
constexpr float kRollBackSpeed = 1000;
constexpr float kDragAcross = 15;  // times s
constexpr float kDragUpDown = 25;  // times s

// Slower flicks play the golfer's swing slower; the first band whose bound holds.
struct FrameBand {
    float maxVx;  // the band holds for vx up to this (inclusive unless `below`)
    bool below;   // the bound is exclusive
    float delay;
};
constexpr FrameBand kFrameBands[] = {
    {-5, false, 0.05f},
    {-2, true, 0.1f},
    {-1, true, 0.2f},
};
constexpr float kSlowestDelay = 0.3f;

}  // namespace

bool FlickSwings(float startX, float nowX, float w, FlickEnd end) {
    const float needed = end == FlickEnd::Moving ? w / 3 : w / 20;
    return startX - nowX > needed;
}

float SwingSeconds(float touchTime) {
    return touchTime == 0 ? kNoTime : touchTime;
}

b2Vec2 SwingVelocity(eng::Vec2 d, float seconds, float w, float s) {
    const float per = seconds * kFlickToSwing;
    // Small screens divide by the scale: their shorter flicks still swing as hard.
    if (w < kDesignWidth) return {d.x / s / per, d.y / s / per};
    return {d.x / per * s, d.y / per * s};
}

float SwingFrameDelay(float vx) {
    for (const FrameBand& band : kFrameBands) {
        if (band.below ? vx < band.maxVx : vx <= band.maxVx) return band.delay;
    }
    return kSlowestDelay;
}

ClubStep ClubStepAt(float angle) {
    if (angle > kClubBack) return ClubStep::SwingDown;
    if (angle < kClubDown) return ClubStep::BackAtRest;
    return ClubStep::Turning;
}

int CourseOfRound(int round) {
    if (round >= 1 && round <= kGolfCourseCount) return round;
    const int replay = round - 10;
    if (replay >= 0 && replay < int(GolfReplayCourse.size()))
        return GolfReplayCourse[std::size_t(replay)];
    return 0;
}

int RankingCourse(float random) {
    return int(random * 10 + 1);
}

const GolfCourse* CourseLayout(int course) {
    if (course == 10) course = 1;
    if (course < 1 || course > kGolfCourseCount) return nullptr;
    return &GolfCourses[std::size_t(course - 1)];
}

eng::Vec2 GolferOnTee(float w, float teeY, eng::Size golfer, float golferScale) {
    return {0.9f * w, teeY + golfer.height * 0.5f * golferScale};
}

eng::Vec2 ClubAtGolfer(eng::Vec2 golfer, eng::Size size, float golferScale) {
    return {golfer.x + size.width * 0.12f * golferScale,
            golfer.y - size.height * 0.03f * golferScale};
}

eng::Vec2 BallAtTee(eng::Vec2 home, eng::Size golfer, float golferScale, eng::Size ball, float s) {
    return {home.x - ball.width * s,
            home.y - golfer.height * 0.5f * golferScale + ball.height * 0.5f * s};
}

eng::Vec2 DragGolfer(eng::Vec2 at, eng::Vec2 delta, eng::Vec2 home, eng::Size golfer,
                     float golferScale, eng::Size screen, float s) {
    const float halfW = golfer.width * golferScale * 0.5f;
    const float halfH = golfer.height * golferScale * 0.5f;
    eng::Vec2 to{at.x + delta.x, at.y + delta.y};
    to.x = std::clamp(to.x, halfW, std::max(halfW, screen.width - halfW));
    to.y = std::clamp(to.y, halfH, std::max(halfH, screen.height - halfH));
    to.x = std::clamp(to.x, home.x - kDragAcross * s, home.x + kDragAcross * s);
    to.y = std::clamp(to.y, home.y - kDragUpDown * s, home.y + kDragUpDown * s);
    return to;
}

BallFate JudgeBall(const BallView& ball, float w) {
    if (ball.body.y < kHoleHeight && ball.body.x < kHoleRight * w / PTM_RATIO)
        return BallFate::Holed;
    const bool off = ball.sprite.x < 0 || ball.sprite.y < 0;
    const bool rollingBack =
        ball.vx > 0 && ball.vx < kRollBackSpeed && ball.sprite.x > kTeeRight * w;
    const bool atRest = !ball.awake && ball.sprite.x < kTeeRight * w;
    return off || rollingBack || atRest ? BallFate::Spent : BallFate::Stays;
}
