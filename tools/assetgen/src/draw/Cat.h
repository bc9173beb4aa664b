#pragma once
// The cat every event's player is drawn as: one rig, posed per animation frame.

#include <cairo.h>

#include "../Geometry.h"
#include "../Paint.h"

namespace assetgen {

enum class Held { None, Ball, Club, Gun };

/// Angles in radians. Limb angles are measured from straight down, positive towards the way the
/// cat faces; the rig is drawn facing right and mirrored when facingLeft.
struct CatPose {
    double lean = 0;      ///< body tilt, positive forwards
    double headTilt = 0;  ///< head tilt, positive looking up
    double frontArm = 0.3, backArm = -0.3;
    double frontLeg = 0.1, backLeg = -0.1;
    double frontKnee = 0, backKnee = 0;  ///< lower-leg bend, positive backwards
    double lift = 0;                     ///< jump height in body units
    double crouch = 0;                   ///< 0..1 knees bent
    double tail = 0.5;                   ///< tail swing
    bool facingLeft = true;
    bool eyesClosed = false;
    Held held = Held::None;
    double heldAngle = 0;  ///< club or gun angle relative to the front arm
    Color heldColor = pal::orange;
    Color shirt = pal::blue;
    double headScale = 1.0;  ///< bigger heads for the heading cat
};

/// Draws the cat standing on (cx, groundY) in picture pixels, `height` pixels tall at rest.
void drawCat(cairo_t* cr, double cx, double groundY, double height, const CatPose& pose);

}  // namespace assetgen
