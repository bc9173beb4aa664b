/*
 * Paints one cat from a pose, from the back to the front, so that later parts cover earlier ones.
 * The public function maps picture pixels to rig units with y pointing up, and the helpers below
 * then work purely in those units. Cairo's current transform is the state they share: the tail and
 * legs are drawn upright, while the torso, arms, head and held thing are drawn in a frame turned
 * around the hip by the body's lean. Each joint is computed from the one before it, and the hand
 * position returned by the front arm is what places the held thing.
 */
#include "Cat.h"

#include <cmath>

namespace assetgen {

namespace {

// Rig units: the cat is 10 units tall at rest, feet at y = 0, y pointing up.
constexpr double kHip = 3.0, kLeg = 1.6, kShin = 1.4, kShoulder = 5.4, kArm = 2.8;

// Returns the end of a limb of length len. Angle 0 points straight down and positive angles swing
// towards +x, the way the cat faces: from (0, 3) with length 1.6, angle 0 gives (0, 1.4) and a
// quarter turn gives (1.6, 3).
Pt along(Pt from, double angleFromDown, double len) {
    return {from.x + len * std::sin(angleFromDown), from.y - len * std::cos(angleFromDown)};
}

// The knee angle is subtracted from the thigh's angle, so a positive bend swings the shin
// backwards. With both angles 0 the ankle lands at 3.0 - 1.6 - 1.4 = 0, the ground line; changing
// kHip, kLeg or kShin alone breaks that sum.
void leg(cairo_t* cr, Pt hip, double angle, double knee, Color fur) {
    const Pt k = along(hip, angle, kLeg);
    const Pt f = along(k, angle - knee, kShin);
    limb(cr, hip.x, hip.y, k.x, k.y, 0.9, fur);
    limb(cr, k.x, k.y, f.x, f.y, 0.85, fur);
    ellipse(cr, f.x + 0.25, f.y - 0.1, 0.6, 0.35);
    fillStroke(cr, pal::white, 0.12);
}

// Returns the hand's centre in the caller's current frame, so it may only be used while the same
// transform is active.
Pt arm(cairo_t* cr, Pt shoulder, double angle, Color fur) {
    const Pt hand = along(shoulder, angle, kArm);
    limb(cr, shoulder.x, shoulder.y, hand.x, hand.y, 0.75, fur);
    circle(cr, hand.x, hand.y, 0.42);
    fillStroke(cr, pal::white, 0.12);
    return hand;
}

// Head parts in head units: the face is about 3.5 wide, y up, centred on the head.
void ears(cairo_t* cr) {
    // The sign of side mirrors one set of points into the left and right ear.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, side * 0.6, 1.0);
        cairo_line_to(cr, side * 1.45, 2.15);
        cairo_line_to(cr, side * 1.55, 0.55);
        cairo_close_path(cr);
        fillStroke(cr, pal::cat, 0.14);
        cairo_move_to(cr, side * 0.85, 1.05);
        cairo_line_to(cr, side * 1.35, 1.75);
        cairo_line_to(cr, side * 1.38, 0.85);
        cairo_close_path(cr);
        setColor(cr, pal::pink);
        cairo_fill(cr);
    }
}

void eyes(cairo_t* cr, bool closed) {
    // The eyes are centred on x = 0.35, not 0, in line with the cream muzzle patch, so the face
    // looks turned towards +x.
    for (double x : {-0.25, 0.95}) {
        if (closed) {
            cairo_move_to(cr, x - 0.25, 0.25);
            // With y up, the control points at 0.1 lie below the ends at 0.25, so the closed lid
            // bows downwards.
            cairo_curve_to(cr, x - 0.1, 0.1, x + 0.1, 0.1, x + 0.25, 0.25);
            setColor(cr, pal::ink);
            cairo_set_line_width(cr, 0.14);
            cairo_stroke(cr);
        } else {
            ellipse(cr, x, 0.25, 0.2, 0.3);
            setColor(cr, pal::ink);
            cairo_fill(cr);
            circle(cr, x + 0.07, 0.36, 0.07);
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
    }
}

// Nose, mouth and whiskers.
void muzzle(cairo_t* cr) {
    cairo_move_to(cr, 0.25, -0.3);
    cairo_line_to(cr, 0.5, -0.3);
    cairo_line_to(cr, 0.37, -0.47);
    cairo_close_path(cr);
    setColor(cr, pal::pink.shade(0.85));
    cairo_fill(cr);
    cairo_move_to(cr, 0.05, -0.7);
    // The two curves meet at (0.37, -0.5) just under the nose and form both halves of the mouth in
    // one stroke.
    cairo_curve_to(cr, 0.2, -0.85, 0.37, -0.75, 0.37, -0.5);
    cairo_curve_to(cr, 0.37, -0.75, 0.55, -0.85, 0.7, -0.7);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 0.1);
    cairo_stroke(cr);
    // The whiskers reuse the ink colour set for the mouth and only change the line width, so they
    // have to follow it.
    for (double dy : {-0.35, -0.55}) {
        cairo_move_to(cr, 1.25, dy);
        cairo_line_to(cr, 2.0, dy + 0.1);
        cairo_move_to(cr, -0.55, dy);
        cairo_line_to(cr, -1.3, dy + 0.1);
    }
    cairo_set_line_width(cr, 0.07);
    cairo_stroke(cr);
}

// Moves the origin to the head's centre before turning and scaling, so tilt and scale act around
// that centre and c itself is not scaled. As y points up here, a positive tilt lifts the face. The
// restore at the end keeps all of this from reaching the parts drawn next.
void head(cairo_t* cr, Pt c, double tilt, bool eyesClosed, double scale) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, scale, scale);
    // Ears first so the head outline overlaps their base.
    ears(cr);
    ellipse(cr, 0, 0, 1.75, 1.5);
    fillStroke(cr, pal::cat, 0.14);
    // Stripes on the forehead.
    for (double x : {-0.45, 0.0, 0.45}) {
        // At x = 0.45 the head's ellipse is about 1.45 high, so the outer stripes begin right at
        // its edge; the factor 1.2 spreads them slightly towards the bottom.
        cairo_move_to(cr, x, 1.45);
        cairo_line_to(cr, x * 1.2, 0.95);
    }
    setColor(cr, pal::catDark);
    cairo_set_line_width(cr, 0.16);
    cairo_stroke(cr);
    ellipse(cr, 0.35, -0.55, 0.95, 0.7);
    setColor(cr, pal::cream);
    cairo_fill(cr);
    eyes(cr, eyesClosed);
    muzzle(cr);
    cairo_restore(cr);
}

// The hand and the arm angle must come from the frame that is active now, since the things are
// placed relative to both.
void heldThing(cairo_t* cr, Pt hand, double armAngle, const CatPose& p) {
    switch (p.held) {
        case Held::None:
            break;
        case Held::Ball:
            circle(cr, hand.x + 0.2, hand.y + 0.5, 0.75);
            fillStroke(cr, p.heldColor, 0.14);
            break;
        case Held::Club: {
            // The two angles add up, so a heldAngle of 0 continues the line of the arm.
            const Pt end = along(hand, armAngle + p.heldAngle, 3.6);
            limb(cr, hand.x, hand.y, end.x, end.y, 0.22, pal::grey.lighter(0.4));
            // A quarter turn from the shaft makes the club's head stand at a right angle to it.
            const Pt toe = along(end, armAngle + p.heldAngle + M_PI / 2, 0.9);
            limb(cr, end.x, end.y, toe.x, toe.y, 0.45, pal::grey);
            break;
        }
        case Held::Gun: {
            const Pt end = along(hand, armAngle + p.heldAngle, 2.2);
            limb(cr, hand.x, hand.y, end.x, end.y, 0.6, pal::ink.lighter(0.3));
            break;
        }
    }
}

}  // namespace

void drawCat(cairo_t* cr, double cx, double groundY, double height, const CatPose& p) {
    cairo_save(cr);
    cairo_translate(cr, cx, groundY);
    // Pixels per rig unit: a height of 200 gives 20.
    const double u = height / 10.0;
    // The negative y factor turns cairo's downward axis up. A negative x factor mirrors the whole
    // cat, so no other step has to know which way it faces.
    cairo_scale(cr, p.facingLeft ? -u : u, -u);
    // Crouching lowers the whole rig and jumping raises it: a crouch of 0.2 alone moves it down by
    // 0.18 units.
    const double drop = p.crouch * 0.9;
    cairo_translate(cr, 0, p.lift - drop);
    const Color fur = pal::cat;
    const Pt hip{0, kHip};
    const double knee = p.crouch * 1.2;

    // Tail behind everything.
    cairo_move_to(cr, -0.9, kHip + 0.5);
    cairo_curve_to(cr, -2.4, kHip + 0.6, -2.6 - p.tail, kHip + 2.2, -1.9 - p.tail * 1.2,
                   kHip + 3.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 0.85);
    // Keeps the path so the same curve can be stroked twice. The ink at 0.85 under the fur at 0.6
    // leaves an outline of 0.125 on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, fur);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);

    // The far limbs are set back by 0.3 and shaded darker, and are painted before the torso so
    // that it covers their upper ends.
    leg(cr, {hip.x - 0.3, hip.y}, p.backLeg - knee * 0.5, p.backKnee + knee, fur.shade(0.9));
    cairo_save(cr);
    cairo_translate(cr, 0, kHip);
    // With y up, cairo's positive angles turn anticlockwise, which is backwards for a cat facing
    // right; the minus makes a positive lean tip forwards.
    cairo_rotate(cr, -p.lean);
    // Measured from the hip, because the origin was just moved there: 5.4 - 3.0 = 2.4 up.
    const Pt shoulder{0.2, kShoulder - kHip};
    arm(cr, {shoulder.x - 0.3, shoulder.y}, p.backArm, fur.shade(0.9));
    // Torso with the event's shirt.
    ellipse(cr, 0, 1.35, 1.45, 1.9);
    fillStroke(cr, p.shirt, 0.15);
    ellipse(cr, 0.35, 1.1, 0.75, 1.0);
    setColor(cr, pal::white.alpha(0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    // Comes after the restore, so the lean does not tilt the leg, and after the torso, so the leg
    // overlaps it.
    leg(cr, {hip.x + 0.3, hip.y}, p.frontLeg - knee * 0.5, p.frontKnee + knee, fur);

    // Sets up the same leaning frame again, since the restore before the front leg dropped it;
    // shoulder is only meaningful inside it.
    cairo_save(cr);
    cairo_translate(cr, 0, kHip);
    cairo_rotate(cr, -p.lean);
    // A raised arm goes behind the head, so the face stays visible in overhead poses.
    const bool raised = std::abs(p.frontArm) > 2.0;
    // Exactly one of the two calls below fills this in. An angle of 1.8 draws the arm after the
    // head, 2.25 before it.
    Pt hand{};
    if (raised) hand = arm(cr, shoulder, p.frontArm, fur);
    // The centre rises with the scale so that a bigger head grows upwards: the chin sits at 2.4 +
    // 0.2 * headScale above the hip, which is 2.6 at scale 1 and about 2.65 at 1.26.
    head(cr, {0.3, kShoulder - kHip + 1.7 * p.headScale}, p.headTilt, p.eyesClosed, p.headScale);
    if (!raised) hand = arm(cr, shoulder, p.frontArm, fur);
    heldThing(cr, hand, p.frontArm, p);
    cairo_restore(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
