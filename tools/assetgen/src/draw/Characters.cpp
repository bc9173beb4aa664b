// The cat in every event's animation: one pose per frame, so each frame list visibly moves.

#include <cmath>
#include <map>
#include <vector>

#include "../Recipes.h"
#include "Cat.h"

namespace assetgen {

namespace {

using Poses = std::vector<CatPose>;

CatPose base(Color shirt) {
    CatPose p;
    p.shirt = shirt;
    return p;
}

// Kick: wind up the front leg, swing it through, follow through and settle.
Poses soccer() {
    Poses v;
    const double legs[] = {0.1, -0.5, -0.9, 0.3, 1.1, 0.6};
    const double arms[] = {0.3, 0.9, 1.2, 0.2, -0.6, -0.2};
    for (int i = 0; i < 6; ++i) {
        CatPose p = base(pal::red);
        p.frontLeg = legs[i];
        p.frontKnee = legs[i] < 0 ? 0.9 : 0.1;
        p.backArm = arms[i];
        p.frontArm = -arms[i] * 0.7;
        p.lean = -legs[i] * 0.12;
        p.tail = 0.2 + 0.2 * i;
        v.push_back(p);
    }
    return v;
}

// Overarm throw: hand forward, drawn back over the shoulder, thrown forwards. The ball is its
// own sprite in the cat's hand, so the frames do not draw one.
Poses baseball() {
    Poses v;
    const double arm[] = {0.6, -2.2, 1.9, 0.8};
    const double lean[] = {0.0, -0.2, 0.15, 0.35};
    for (int i = 0; i < 4; ++i) {
        CatPose p = base(pal::blue);
        p.frontArm = arm[i];
        p.backArm = -arm[i] * 0.4;
        p.lean = lean[i];
        p.frontLeg = 0.1 + lean[i];
        p.backLeg = -0.2 - lean[i];
        v.push_back(p);
    }
    return v;
}

// Jump shot: crouch, rise with the ball, release at the top, land.
Poses basketball() {
    Poses v;
    const double crouch[] = {0.1, 0.7, 0.2, 0.0, 0.3};
    const double lift[] = {0, 0, 0.8, 1.3, 0.3};
    const double arm[] = {1.8, 1.5, 2.15, 2.35, 1.2};
    for (int i = 0; i < 5; ++i) {
        CatPose p = base(pal::orange);
        p.crouch = crouch[i];
        p.lift = lift[i];
        p.frontArm = arm[i];
        p.backArm = arm[i] - 0.3;
        p.headTilt = i >= 2 ? 0.25 : 0;
        v.push_back(p);
    }
    return v;
}

// Golf swing: address with the hands at the club's grip (behind the cat's middle), back swing to
// the top, down swing through the ball, follow through. The club is its own body and sprite hanging
// from the hands.
Poses golf() {
    Poses v;
    const double arm[] = {-1.2, -1.7, -2.3, -2.8, -1.9, -0.8, 0.3, 1.5, 2.5};
    for (int i = 0; i < 9; ++i) {
        CatPose p = base(pal::green);
        p.frontArm = arm[i];
        p.backArm = arm[i] - 0.15;
        p.lean = 0.15 - 0.03 * i;
        p.crouch = 0.2;
        p.headTilt = -0.2;
        p.tail = 0.3 + 0.05 * i;
        v.push_back(p);
    }
    return v;
}

// Aiming upwards; the second frame is the recoil.
Poses shooting() {
    Poses v;
    for (int i = 0; i < 2; ++i) {
        CatPose p = base(pal::purple);
        p.frontArm = 2.25 - 0.3 * i;
        p.backArm = 2.0 - 0.3 * i;
        p.headTilt = 0.35;
        p.lean = -0.1 * i;
        p.facingLeft = false;
        p.eyesClosed = i == 1;
        v.push_back(p);
    }
    return v;
}

// A run cycle for the players in the background and the heading cat.
CatPose running(double phase, Color shirt) {
    CatPose p = base(shirt);
    const double s = std::sin(2 * M_PI * phase);
    p.frontLeg = 0.7 * s;
    p.backLeg = -0.7 * s;
    p.frontKnee = 0.6 * std::max(0.0, -s);
    p.backKnee = 0.6 * std::max(0.0, s);
    p.frontArm = -0.8 * s;
    p.backArm = 0.8 * s;
    p.lean = 0.2;
    // Tail and head swing out of step with the legs, so frames near a stride's end still move.
    p.lift = 0.25 * std::abs(std::cos(2 * M_PI * phase));
    p.tail = 0.4 + 0.7 * std::cos(2 * M_PI * phase);
    p.headTilt = 0.15 * std::sin(4 * M_PI * phase + 1.0);
    return p;
}

const std::map<std::string, Poses (*)()> kSports = {
    {"soccer", soccer}, {"baseball", baseball}, {"basketball", basketball},
    {"golf", golf},     {"shooting", shooting},
};

// The event cats, feet on the bottom edge; frame from the manifest (1-based).
void drawEventCat(cairo_t* cr, const Entry& e) {
    auto it = kSports.find(e.param("sport"));
    if (it == kSports.end()) return;
    const Poses poses = it->second();
    const size_t f = static_cast<size_t>(std::max(1.0, e.number("f", 1))) - 1;
    const CatPose& p = poses[std::min(f, poses.size() - 1)];
    drawCat(cr, e.width * 0.5, e.height * 0.98, e.height * 0.78, p);
}

// Background players, a team colour each, running left.
void drawRunner(cairo_t* cr, const Entry& e) {
    const double n = std::max(1.0, e.number("n", 4));
    const double phase = (e.number("f", 1) - 1) / n;
    drawCat(cr, e.width * 0.5, e.height * 0.97, e.height * 0.85,
            running(phase, colorByName(e.param("shirt"), pal::yellow)));
}

constexpr Recipe kRecipes[] = {
    {"cat", drawEventCat},
    {"runner", drawRunner},
};

}  // namespace

/// The heading cat's pose for frame f of its run cycle (used by the body pictures).
CatPose headingPose(int f) {
    CatPose p = running((f - 1) / 5.0, pal::red);
    p.headScale = 1.26;
    p.headTilt = 0.15;
    p.lean = 0;  // upright: the head stays over the body's centre, where its polygon is
    p.frontArm = 0.6 * std::sin(2 * M_PI * (f - 1) / 5.0) + 0.5;
    p.backArm = -p.frontArm;
    return p;
}

std::span<const Recipe> characterRecipes() {
    return kRecipes;
}

}  // namespace assetgen
