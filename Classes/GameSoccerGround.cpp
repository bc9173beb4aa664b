/*
 * Turns a round's ground kind and the screen size into the cat's standing height, a chain of edge
 * vertices for the ball to land on, and a background picture. Nothing is stored between calls and
 * lengths are in points, so GameSoccer divides them by PTM_RATIO before giving them to Box2D.
 * Height and vertices share the slope and base constants, but the hill's plateau is set separately
 * for each, so a change to one must be matched in the other.
 */
#include "GameSoccerGround.h"

namespace {

constexpr float kFlatHeight = 0.1f;   // of h
constexpr float kRisingBase = 0.01f;  // of h
constexpr float kRisingSlope = 0.1f;
constexpr float kHillSlope = 0.2f;
constexpr float kHillPlateauFrom = 0.41f;  // of w
constexpr float kHillPlateauTo = 0.61f;    // of w
constexpr float kHillPlateau = 0.08f;      // of w
constexpr float kFallingBase = 0.4f;       // of h
constexpr float kFallingSlope = -0.3f;
constexpr int kPlateauFirstEdge = 40;
constexpr int kPlateauEndEdge = 60;

}  // namespace

float HeadingGroundHeight(HeadingGround ground, float x, eng::Size screen) {
    const float w = screen.width;
    const float h = screen.height;
    switch (ground) {
        case HeadingGround::Rising:
            return kRisingSlope * x + kRisingBase * h;
        case HeadingGround::Hill:
            // With w = 1000 the climb reaches almost 82 at x = 410, the plateau stands at 80 up to
            // x = 610, and the descent runs from 78 down to 0 at the right edge.
            if (x < kHillPlateauFrom * w) return kHillSlope * x;
            if (x < kHillPlateauTo * w) return kHillPlateau * w;
            return -kHillSlope * x + kHillSlope * w;
        case HeadingGround::Falling:
            return kFallingSlope * x + kFallingBase * h;
        case HeadingGround::Flat:
            break;
    }
    return kFlatHeight * h;
}

std::vector<eng::Vec2> HeadingGroundVertices(HeadingGround ground, eng::Size screen) {
    const float w = screen.width;
    const float h = screen.height;
    if (ground == HeadingGround::Flat) return {{0, kFlatHeight * h}, {w, kFlatHeight * h}};
    auto xOf = [w](int i) { return 0.01f * float(i) * w; };
    std::vector<eng::Vec2> v;
    v.reserve(kHeadingSlopeEdges + 1);
    switch (ground) {
        case HeadingGround::Rising:
            v.push_back({0, kRisingBase * h});
            // Heights lag one step behind x, so the first edge is level: vertices 0 and 1 both sit
            // at kRisingBase * h.
            for (int i = 1; i <= kHeadingSlopeEdges; ++i)
                v.push_back({xOf(i), kRisingBase * h + kRisingSlope * xOf(i - 1)});
            break;
        case HeadingGround::Falling:
            v.push_back({0, kFallingBase * h});
            for (int i = 1; i <= kHeadingSlopeEdges; ++i)
                v.push_back({xOf(i), kFallingBase * h + kFallingSlope * xOf(i - 1)});
            break;
        case HeadingGround::Hill: {
            v.push_back({0, 0});
            float plateau = 0;
            for (int i = 0; i < kHeadingSlopeEdges; ++i) {
                float y = 0;
                if (i < kPlateauFirstEdge) {
                    y = kHillSlope * xOf(i);
                } else if (i < kPlateauEndEdge) {
                    // Repeating the last climbing vertex keeps the top level. With w = 1000 that
                    // is 0.2 * 390 = 78, and the descent is measured from this value.
                    y = v.back().y;
                    plateau = y;
                } else {
                    // The descent starts where the plateau ends, mirrored about its edge.
                    y = -kHillSlope * xOf(i) + plateau + kHillSlope * xOf(kPlateauEndEdge - 1);
                }
                v.push_back({xOf(i + 1), y});
            }
            break;
        }
        case HeadingGround::Flat:
            break;
    }
    return v;
}

const char* HeadingBackground(HeadingGround ground, float random) {
    switch (ground) {
        case HeadingGround::Rising:
            return "Image/Soccer/headingback-2.png";
        case HeadingGround::Hill:
            return "Image/Soccer/headingback-1.png";
        case HeadingGround::Falling:
            return "Image/Soccer/headingback-3.png";
        case HeadingGround::Flat:
            break;
    }
    // A random of exactly 0.5 picks the second picture.
    return random * 2 - 1 > 0 ? "Image/Soccer/heading-back.png" : "Image/Soccer/headingback2.png";
}
