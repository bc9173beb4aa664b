// Shooting: a player watching a target's flight taps where bullet and target will meet, leading
// it along its arc; a bonus target first, else the one closest to leaving the screen.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "BotTable.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

constexpr float kGravity = 10 * kPointsPerMetre;  // points/s^2 at scale 1
constexpr float kClimb = 50 * kPointsPerMetre;    // a bullet's climb, points/s
// The cat's centre and the gun's anchor at 1280 x 720: the gun picture is 60 x 120.
constexpr float kCatX = kW / 2, kCatY = 220.0f / 3;
constexpr float kGunX = kCatX - 180 * 0.25f, kGunY = 120 * 0.43f;
constexpr double kShotPause = 0.55;  // seconds between taps; the gun needs 0.5
constexpr const char* kBonus[] = {"target5", "airplainblue", "airplane1", "airplane2", "can-reds"};

bool isTarget(const Dump& body) {
    if (!body["picture"].is_string() || drawnWith(body, "Image/Shooting/bullet.png") ||
        pictureHas(body, "bombitem"))
        return false;
    return drawnWith(body, "Image/Shooting/") || pictureHas(body, "can-");
}

bool isBonus(const Dump& body) {
    return std::any_of(std::begin(kBonus), std::end(kBonus),
                       [&](const char* part) { return pictureHas(body, part); });
}

// Where the bullet leaves the gun turned towards a tap at (px, py).
void muzzle(float px, float py, float& mx, float& my) {
    const float e = std::atan2(py - kGunY, px - kGunX);
    const float t = 3.14159265f / 2 - e;  // clockwise turn
    float left = 1e9f, right = -1e9f, top = -1e9f;
    for (float cx : {-30.0f, 30.0f}) {
        for (float cy : {-48.0f, 72.0f}) {
            const float rx = cx * std::cos(t) + cy * std::sin(t);
            left = std::min(left, rx);
            right = std::max(right, rx);
            top = std::max(top, -cx * std::sin(t) + cy * std::cos(t));
        }
    }
    mx = kGunX + (px > kW / 2 ? right : left);
    my = kGunY + top;
}

// The tap that meets `target` fired `delay` seconds after the dump; none when the meeting would
// be off screen or the target falls away first.
std::optional<std::pair<float, float>> lead(const Dump& target, float delay) {
    float tx = x(target), ty = y(target);
    const float tvx = vx(target);
    float tvy = vy(target);
    tx += tvx * delay;
    ty += tvy * delay - 0.5f * kGravity * delay * delay;
    tvy -= kGravity * delay;
    float px = tx, py = 400;
    for (int pass = 0; pass < 3; ++pass) {
        float mx = 0, my = 0;
        muzzle(px, py, mx, my);
        const float a = 0.5f * kGravity, b = kClimb - tvy, c = my - ty;
        const float disc = b * b - 4 * a * c;
        if (disc < 0) return std::nullopt;
        const float t = (-b + std::sqrt(disc)) / (2 * a);
        if (t <= 0) return std::nullopt;
        const float meetX = tx + tvx * t, meetY = my + kClimb * t;
        if (meetX < 40 || meetX > kW - 40 || meetY > kH - 30 || meetY < 0.3f * kH)
            return std::nullopt;
        const float sideways = (meetX - mx) / t;
        // Any tap on the line from the cat with this slope fires the same bullet.
        py = std::max(0.3f * kH + 10, meetY);
        px = kCatX + sideways * (py - kCatY) / kClimb;
        if (px < 0 || px > kW) {
            py = 0.3f * kH + 10;
            px = kCatX + sideways * (py - kCatY) / kClimb;
        }
        if (px < 0 || px > kW) return std::nullopt;
    }
    return std::make_pair(px, py);
}

class ShootingBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        const double now = dump["time"].get<double>();
        if (!counter(dump, "m_bPlaying") || now - lastShot_ < kShotPause) return waitFrames(2);
        std::optional<std::pair<float, float>> best;
        float bestScore = -1e9f;
        for (const Dump& body : dump["bodies"]) {
            if (!isTarget(body)) continue;
            if (x(body) < 0 || x(body) > kW || y(body) < 0.3f * kH || y(body) > kH) continue;
            const auto tap = lead(body, kFrame);
            if (!tap) continue;
            const float travelled = vx(body) > 0 ? x(body) : kW - x(body);
            const float score = (isBonus(body) ? 10000.0f : 0.0f) + travelled;
            if (score > bestScore) {
                bestScore = score;
                best = tap;
            }
        }
        if (!best) return waitFrames(2);
        lastShot_ = now;
        Lines line;
        line["tap"] = {best->first, best->second};
        return Lines::array({line, waitFrames(2)[0]});
    }

  private:
    double lastShot_ = -1;
};

}  // namespace

std::unique_ptr<EventBot> makeShootingBot() {
    return std::make_unique<ShootingBot>();
}

}  // namespace desktop::autoplay
