#include "GameBasketballRules.h"

#include <algorithm>
#include <iterator>

namespace basketball {
namespace {

// Per-resolution art: the smallest height band a hoop picture and shape were drawn for.
struct HoopBand {
    float minHeight;
    HoopArt art;
};
constexpr HoopBand kHoopBands[] = {
    {900, {"Image/Basketball/1080/goalpost.png", "Image/Basketball/1080/net.png", "basket1080"}},
    {600, {"Image/Basketball/720/goalpost.png", "Image/Basketball/720/net.png", "basket720"}},
    {0, {"Image/Basketball/480/goalpost.png", "Image/Basketball/480/net.png", "basket480"}},
};

constexpr float kDesignWidth = 1280;  // below it the swipe is divided by the scale
constexpr float kNoTime = 0.01f;
constexpr float kSwipeToSpeed = 50;  // points per second for one metre per second
constexpr float kRollBackSpeed = 1000;
constexpr float kSpentLine = 2.0f / 3;  // fraction of w between the shooter's side and the hoop's

constexpr int kFirstMovingRound = 3;
constexpr int kFastRound = 10;  // the hoop stops speeding up and defenders come out

// Defenders of a round band, fractions of (w, h); a band holds from its round to the next one.
struct DefenderBand {
    int fromRound;
    std::span<const eng::Vec2> places;
};
constexpr eng::Vec2 kOneDefender[] = {{0.3f, 0.5f}};
constexpr eng::Vec2 kTwoDefenders[] = {{0.3f, 0.7f}, {0.35f, 0.3f}};
constexpr eng::Vec2 kThreeDefenders[] = {{0.3f, 0.8f}, {0.35f, 0.5f}, {0.4f, 0.2f}};
constexpr DefenderBand kDefenderBands[] = {
    {15, kThreeDefenders},
    {12, kTwoDefenders},
    {10, kOneDefender},
};

}  // namespace

HoopArt HoopArtForHeight(float screenHeight) {
    for (const HoopBand& band : kHoopBands)
        if (screenHeight >= band.minHeight) return band.art;
    return kHoopBands[std::size(kHoopBands) - 1].art;
}

eng::Vec2 HoopPlace(eng::Size screen, eng::Size hoopPicture) {
    return {screen.width / 30 + hoopPicture.width / 2, screen.height / 2};
}

eng::Vec2 NetPlace(eng::Vec2 hoop, eng::Size hoopPicture) {
    return {hoop.x + hoopPicture.width * 0.08f, hoop.y - hoopPicture.height * 0.34f};
}

eng::Rect BasketRect(const eng::Rect& netBox) {
    const float w = netBox.size.width;
    return {netBox.minX() + 0.2f * w, netBox.minY(), 0.6f * w, netBox.size.height};
}

eng::Vec2 BallTopPoint(eng::Vec2 position, const eng::Rect& box, float contentHeight, float scale) {
    return {position.x, box.maxY() - contentHeight * 0.1f * scale};
}

bool DropsIntoBasket(const eng::Rect& basket, eng::Vec2 point, float fall) {
    return basket.contains(point) && point.y - fall > basket.maxY();
}

bool IsThrowSwipe(float startX, float x, float screenWidth, bool lifted) {
    return startX - x > screenWidth / (lifted ? 30 : 3);
}

b2Vec2 ThrowVelocity(eng::Vec2 delta, float seconds, float screenWidth, float mainScale) {
    const float per = (seconds == 0 ? kNoTime : seconds) * kSwipeToSpeed;
    // Narrow screens give the same swipe more speed, wide ones less: kept as the game plays.
    const float factor = screenWidth < kDesignWidth ? 1 / mainScale : mainScale;
    return {delta.x / per * factor, delta.y / per * factor};
}

bool IsSpentBall(const BallSeen& ball, eng::Size screen) {
    const float line = kSpentLine * screen.width;
    if (ball.at.x < 0 || ball.at.y < 0) return true;
    if (ball.vx > 0 && ball.vx < kRollBackSpeed && ball.at.x > line) return true;
    return ball.asleep && ball.at.x < line;
}

float StageHoopSpeed(int round, float mainScale) {
    if (round < kFirstMovingRound) return 0;
    const int steps = std::min(round, kFastRound - 1) - 2;
    return float(steps * 3) * mainScale;
}

float DefenderSpeed(int round, float mainScale) {
    const int bandStart = round < 12 ? 30 : 36;
    return float(3 * round - bandStart) * mainScale + 5;
}

std::span<const eng::Vec2> DefenderPlaces(int round) {
    for (const DefenderBand& band : kDefenderBands)
        if (round >= band.fromRound) return band.places;
    return {};
}

}  // namespace basketball
