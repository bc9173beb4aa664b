#pragma once
// The basketball's rules that need no scene: the art picked by screen height, where the net
// hangs, which point of a ball scores inside which rectangle, the throw from a swipe, when a
// ball is spent, the speeds of the hoop and the defenders and where defenders stand. The scene
// (GameBasketball*.cpp) feeds them its sprites and bodies.

#include <box2d/box2d.h>

#include <span>

#include "eng/Geometry.h"

// Beside the other events' rules (a can knock-down throw has its own ThrowVelocity).
namespace basketball {

/// The hoop picture, the net picture and the hoop's shape-list name for one screen height.
struct HoopArt {
    const char* hoop;
    const char* net;
    const char* shape;
};
[[nodiscard]] HoopArt HoopArtForHeight(float screenHeight);

/// Where the hoop body is made: (w/30 + half the hoop picture's width, h/2).
[[nodiscard]] eng::Vec2 HoopPlace(eng::Size screen, eng::Size hoopPicture);
/// Where the net hangs for a hoop sprite at `hoop`: right of it by 0.08 of the hoop picture's
/// width and below it by 0.34 of its height.
[[nodiscard]] eng::Vec2 NetPlace(eng::Vec2 hoop, eng::Size hoopPicture);

/// The scoring rectangle: the middle 0.6 of the net's box, its full height.
[[nodiscard]] eng::Rect BasketRect(const eng::Rect& netBox);
/// The point of a ball tested against the basket: its x, and a tenth of its picture's height
/// below the top of its box.
[[nodiscard]] eng::Vec2 BallTopPoint(eng::Vec2 position, const eng::Rect& box, float contentHeight,
                                     float scale);

/// Whether a ball's tested `point` has dropped into `basket` through its top in the last frame,
/// in which it moved `fall` points relative to the net (negative: downwards). A ball that comes
/// in through the side of the net, flying flat under the rim, is no basket.
[[nodiscard]] bool DropsIntoBasket(const eng::Rect& basket, eng::Vec2 point, float fall);

/// Whether a leftward swipe from `startX` to `x` is long enough to throw: more than w/3 while
/// the finger moves, more than w/30 when it is lifted.
[[nodiscard]] bool IsThrowSwipe(float startX, float x, float screenWidth, bool lifted);
/// The throw's velocity (m/s) from the swipe `delta` (points) held for `seconds` (0 counts as
/// 0.01): narrower screens than 1280 points divide by the scale, wider ones multiply by it.
[[nodiscard]] b2Vec2 ThrowVelocity(eng::Vec2 delta, float seconds, float screenWidth,
                                   float mainScale);

/// What the removal walk needs of one ball.
struct BallSeen {
    eng::Vec2 at;  ///< sprite position, points
    float vx = 0;  ///< m/s
    bool asleep = false;
};
/// Whether a ball is spent without a basket: off the left or bottom edge, rolling back to the
/// right beyond 2/3 of the width, or lying still left of it.
[[nodiscard]] bool IsSpentBall(const BallSeen& ball, eng::Size screen);

/// The hoop's stage-mode speed (m/s) in `round`: 0 in rounds 1 and 2, then 3 x scale more per
/// round, 21 x scale from round 10.
[[nodiscard]] float StageHoopSpeed(int round, float mainScale);
/// A defender's speed (m/s) in `round` (10 to 15).
[[nodiscard]] float DefenderSpeed(int round, float mainScale);
/// Where the defenders of `round` stand, as fractions of (w, h); empty before round 10.
[[nodiscard]] std::span<const eng::Vec2> DefenderPlaces(int round);

}  // namespace basketball
