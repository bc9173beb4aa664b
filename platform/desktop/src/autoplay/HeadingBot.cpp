// Heading: guess where the ball comes down from how it moved since the last look (the wind and
// gravity as a player sees them) and slide the finger so the cat meets it with the head a little
// on the side that sends it back towards the middle.

#include <algorithm>
#include <cmath>

#include "BotTable.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

/// The finger's place when it first touches down, and its id (menu presses use id 0).
constexpr float kFingerY = 200;
constexpr int kFingerId = 1;
/// Where the ball's centre meets the head above the cat's centre: the head's top (88 of the
/// picture's 105 half height) and the ball's radius.
constexpr float kHeadAboveCentre = 88 + 25;
/// The longest finger move of one look, well inside the fifth of the screen a move may jump.
constexpr float kLongestMove = 60;
constexpr int kFramesPerLook = 3;
constexpr float kHeadOffsets[] = {-36, -30, -12, 12, 30, 36};

// The tilt (radians) of the head's surface a ball meets `offset` points right of the apex: the
// shallow roof, then its corner, then the steep shoulder.
float slopeUnder(float offset) {
    constexpr float kRoof = 0.124f, kShoulder = 0.68f, kRadius = 25, kCorner = 24;
    if (offset <= kCorner + kRadius * std::sin(kRoof)) return kRoof;
    const float corner = std::asin(std::min((offset - kCorner) / kRadius, 1.0f));
    return std::clamp(corner, kRoof, kShoulder);
}

Lines touch(const char* phase, float fx, int id) {
    Lines line;
    line[phase] = {fx, kFingerY};
    line["id"] = id;
    return line;
}

class HeadingBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        const auto ball = firstBody(dump, "Image/Soccer/soccerball");
        const auto cat = firstBody(dump, "Image/Soccer/720/motion");
        if (!counter(dump, "m_bPlaying") || !ball || !cat) return waitFrames(kFramesPerLook);
        Lines lines = Lines::array();
        if (!fingerDown_) {
            fingerX_ = x(*cat);
            lines.push_back(touch("down", fingerX_, kFingerId));
            fingerDown_ = true;
        }
        fingerX_ += std::clamp(aim(dump, *ball, *cat) - x(*cat), -kLongestMove, kLongestMove);
        lines.push_back(touch("move", fingerX_, kFingerId));
        lines.push_back(waitFrames(kFramesPerLook)[0]);
        return lines;
    }

    Lines release() override {
        if (!fingerDown_) return Lines::array();
        fingerDown_ = false;
        return Lines::array({touch("up", fingerX_, kFingerId)});
    }

  private:
    float aim(const Dump& dump, const Dump& ball, const Dump& cat) {
        const float t = dump["time"].get<float>();
        const float bvx = vx(ball), bvy = vy(ball);
        // Between two looks of one flight the speed changes by the pull alone; a bounce between
        // them would show a jump upwards, which tells nothing about the pull.
        if (lastTime_ >= 0 && t > lastTime_ && bvy <= lastVy_) {
            ax_ = (bvx - lastVx_) / (t - lastTime_);
            ay_ = std::min((bvy - lastVy_) / (t - lastTime_), -100.0f);
        }
        lastTime_ = t;
        lastVx_ = bvx;
        lastVy_ = bvy;
        const float impact = y(cat) + kHeadAboveCentre;
        const float a = 0.5f * ay_, b = bvy, c = y(ball) - impact;
        const float disc = std::max(b * b - 4 * a * c, 0.0f);
        const float s = std::max((-b - std::sqrt(disc)) / (2 * a), 0.0f);
        const float landing = std::clamp(x(ball) + bvx * s + 0.5f * ax_ * s * s, 80.0f, kW - 80);
        // Meet it where the head turns it towards the middle: the ball's speed at the head,
        // mirrored about the head's slope under each place it could land on.
        const float inX = bvx + ax_ * s, inY = std::min(bvy + ay_ * s, -1.0f);
        const float wanted = std::clamp((kW / 2 - landing) * 1.2f, -250.0f, 250.0f);
        float best = 0, bestMiss = 1e9f;
        for (float d : kHeadOffsets) {
            const float tilt = slopeUnder(std::fabs(d)) * (d > 0 ? 1 : -1);
            const float nx = std::sin(tilt), ny = std::cos(tilt);
            const float along = inX * nx + inY * ny;
            const float miss = std::fabs(inX - 2 * along * nx - wanted);
            if (miss < bestMiss) {
                bestMiss = miss;
                best = d;
            }
        }
        return landing - best;
    }

    float fingerX_ = kW / 2;
    bool fingerDown_ = false;
    float lastTime_ = -1, lastVx_ = 0, lastVy_ = 0;
    float ax_ = 0, ay_ = -30 * kPointsPerMetre;  // points/s^2, guessed from the ball's flight
};

}  // namespace

std::unique_ptr<EventBot> makeHeadingBot() {
    return std::make_unique<HeadingBot>();
}

}  // namespace desktop::autoplay
