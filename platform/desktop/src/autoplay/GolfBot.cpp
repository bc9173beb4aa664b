// Golf: a flick left from the club's pivot, its length learnt from where each ball went: short
// (it stopped on the course) flicks longer next time, long (it left the screen on the left)
// shorter, a holed ball's flick is kept, and a correction that overshoots is halved.

#include <algorithm>

#include "BotTable.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

constexpr float kTeeEdge = 0.82f * kW;  // balls right of it are at the tee
constexpr int kLooksPerShot = 120;

bool isBall(const Dump& body) {
    return drawnWith(body, "Image/Golf/golfball.png") ||
           drawnWith(body, "Image/Golf/golfball-1.png");
}

bool ballAtTee(const Dump& dump) {
    for (const Dump& body : dump["bodies"])
        if (isBall(body) && x(body) > kTeeEdge && body["velocity"][0] == 0 &&
            body["velocity"][1] == 0)
            return true;
    return false;
}

std::optional<float> ballOnCourse(const Dump& dump) {
    std::optional<float> left;
    for (const Dump& body : dump["bodies"]) {
        if (!isBall(body) || x(body) > kTeeEdge) continue;
        left = std::min(left.value_or(kW), x(body));
    }
    return left;
}

enum class Shot { Holed, Short, Long };

class GolfBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        if (watching_) return watch(dump);
        const auto club = firstBody(dump, "Image/Golf/720/golfclub.png");
        if (!readyToShoot(dump) || !ballAtTee(dump) || !club) return waitFrames(5);
        watching_ = true;
        looks_ = 0;
        lastSeen_ = kW;
        points_ = counter(dump, "m_iPoint");
        round_ = counter(dump, "m_iRound");
        const float cx = x(*club), cy = y(*club) - 10;
        Lines down, wait, up;
        down["down"] = {cx, cy};
        wait["frames"] = 1;
        up["up"] = {cx - length_ * kW, cy};
        return Lines::array({down, wait, up, waitFrames(5)[0]});
    }

  private:
    Lines watch(const Dump& dump) {
        const auto out = ballOnCourse(dump);
        if (out) lastSeen_ = *out;
        const bool newRound = counter(dump, "m_iRound") != round_;
        if ((++looks_ > 6 && !out) || newRound || looks_ > kLooksPerShot) {
            watching_ = false;
            const bool holed = counter(dump, "m_iPoint") > points_ || newRound;
            learn(holed ? Shot::Holed : lastSeen_ < 0.1f * kW ? Shot::Long : Shot::Short);
        }
        return waitFrames(5);
    }

    void learn(Shot shot) {
        if (shot == Shot::Holed) return;
        if (last_ != Shot::Holed && shot != last_) step_ = std::max(step_ / 2, 0.0025f);
        last_ = shot;
        length_ += shot == Shot::Short ? step_ : -step_;
        length_ = std::clamp(length_, 0.06f, 0.5f);
    }

    float length_ = 0.06f;
    float step_ = 0.02f;
    Shot last_ = Shot::Holed;
    bool watching_ = false;
    int looks_ = 0;
    float lastSeen_ = kW;
    int points_ = 0, round_ = 0;
};

}  // namespace

std::unique_ptr<EventBot> makeGolfBot() {
    return std::make_unique<GolfBot>();
}

}  // namespace desktop::autoplay
