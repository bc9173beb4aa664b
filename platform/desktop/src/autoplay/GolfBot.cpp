// Golf: a quick flick left from the club's pivot. On open fairways the bot settles each course's
// flick from where its balls went, short or past the hole drawn on screen; where windmills turn
// it flies the ball straight into the hole over the drawn course, on the arc its earlier shots
// showed, and swings when that arc passes the blades.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "BotTable.h"
#include "GolfAim.h"
#include "GolfFlight.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

using golf::Outcome;

constexpr float kTeeEdge = 0.82f * kW;  // balls right of it are at the tee
constexpr float kFirstGuess = 80;       // points of flick: a gentle roll on a flat course
constexpr int kFlickFrames = 3;         // down, one frame held, up
constexpr int kLongestWatch = 8 * 60;   // frames
constexpr int kLongestLaunch = 60;      // frames for the club to reach the ball
constexpr int kLongestWait = 360;       // frames searched for a gap between the blades
constexpr float kBladeMargin = 4;       // points the ball should pass a blade by
constexpr float kPastHole = 30;         // points left of the hole: the ball went past it

bool isBall(const Dump& body) {
    return drawnWith(body, "Image/Golf/golfball.png") ||
           drawnWith(body, "Image/Golf/golfball-1.png");
}

std::optional<Dump> ballAtTee(const Dump& dump) {
    for (const Dump& body : dump["bodies"])
        if (isBall(body) && x(body) > kTeeEdge && body["velocity"][0] == 0 &&
            body["velocity"][1] == 0)
            return body;
    return std::nullopt;
}

float eventValue(const Dump& dump, const char* name) {
    const auto& event = dump["event"];
    return event.is_object() && event.contains(name) ? event[name].get<float>() : 0.0f;
}

// The score line "Round : r  Point : p / t" a player reads at the top of the screen.
bool targetMade(const Dump& dump) {
    for (const Dump& label : dump["labels"]) {
        const std::string& text = label["text"].get_ref<const std::string&>();
        int round = 0, points = 0, target = 0;
        if (std::sscanf(text.c_str(), "Round : %d Point : %d / %d", &round, &points, &target) == 3)
            return points >= target;
    }
    return false;
}

golf::Course courseOf(const Dump& dump, float ballRadius) {
    golf::Course course;
    course.ballRadius = ballRadius;
    for (const Dump& body : dump["bodies"]) {
        if (body.contains("edges"))
            for (const Dump& e : body["edges"])
                course.ground.push_back({{e[0].get<float>(), e[1].get<float>()},
                                         {e[2].get<float>(), e[3].get<float>()}});
        // A windmill the clear item carried off the screen is in nobody's way.
        if (drawnWith(body, "Image/Golf/defender") && x(body) < kW + height(body))
            course.blades.push_back({{x(body), y(body)},
                                     width(body) / 2,
                                     height(body) / 2,
                                     body["angle"].get<float>(),
                                     body["spin"].get<float>()});
    }
    const float hx = eventValue(dump, "m_HoleSprite.x"), hy = eventValue(dump, "m_HoleSprite.y");
    const float hw = eventValue(dump, "m_HoleSprite.width");
    const float hh = eventValue(dump, "m_HoleSprite.height");
    course.hole = {hx - hw / 2, hx + hw / 2, hy + hh / 2};
    return course;
}

// Courses are told apart by what is drawn: where the hole is and how many pieces the ground has.
int courseKey(const golf::Course& course) {
    return int(std::lround(course.hole.minX + course.hole.maxX)) * 1000 + int(course.ground.size());
}

// The shot being watched.
struct Shot {
    float length = 0;
    bool flight = false;
    int releaseFrame = 0;
    golf::Point tee;
    std::optional<golf::Point> last;  // where the ball was last seen
    bool launched = false;
    float leftmost = kW;
    int points = 0, round = 0;
    int key = 0;
    golf::HoleBox hole;
};

class GolfBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        if (shot_) return watch(dump);
        const auto club = firstBody(dump, "Image/Golf/720/golfclub.png");
        const auto tee = ballAtTee(dump);
        if (!readyToShoot(dump) || !tee || !club || eventValue(dump, "m_fClubAngle") != 0)
            return waitFrames(2);
        golf::Course course = courseOf(dump, width(*tee) / 2);
        course.tee = {x(*tee), y(*tee)};
        const int key = courseKey(course);
        Shot shot;
        shot.key = key;
        shot.hole = course.hole;
        shot.tee = {x(*tee), y(*tee)};
        shot.length = aims_[key].next(guess_);
        // Once the round's target is made the balls left are practice for the windmill rounds:
        // straight into the hole, which is the only way past a blade.
        const bool practice = course.blades.empty() && targetMade(dump);
        if ((!course.blades.empty() || practice) && !model_.empty()) {
            if (const auto length = flightLength(course, key)) {
                const int wait = gapInBlades(*length, course);
                if (wait > 0) return waitFrames(std::min(wait, 8));
                shot.length = *length;
                shot.flight = true;
            }
        }
        shot.releaseFrame = dump["frame"].get<int>() + kFlickFrames;
        shot.points = counter(dump, "m_iPoint");
        shot.round = counter(dump, "m_iRound");
        shot_ = shot;
        const float cx = x(*club), cy = y(*club) - 10;
        Lines down, hold, up;
        down["down"] = {cx, cy};
        hold["frames"] = 1;
        up["up"] = {cx - shot.length, cy};
        return Lines::array({down, hold, up});
    }

  private:
    // The flick that flies straight into the hole on this course, from the launches seen.
    std::optional<float> flightLength(const golf::Course& course, int key) {
        auto& planned = flights_[key];
        if (planned.seen != modelSize_) {
            planned.length = golf::safestHolingLength(model_, course, 65, 400, 0.25f);
            planned.seen = modelSize_;
        }
        return planned.length;
    }

    // Frames to wait until the arc of `length` passes every blade; the least crowded moment
    // when none is clear in the frames searched.
    [[nodiscard]] int gapInBlades(float length, const golf::Course& course) const {
        const auto launch = model_.predict(length);
        if (!launch) return 0;
        int best = 0;
        float bestClearance = -1e9f;
        for (int wait = 0; wait <= kLongestWait; wait += 2) {
            const golf::Flight flight = golf::fly(*launch, course, wait + kFlickFrames);
            if (!flight.bladeHit && flight.clearance >= kBladeMargin) return wait;
            if (flight.clearance > bestClearance) {
                bestClearance = flight.clearance;
                best = wait;
            }
        }
        return best;
    }

    Lines watch(const Dump& dump) {
        Shot& shot = *shot_;
        const int frame = dump["frame"].get<int>();
        const int since = frame - shot.releaseFrame;
        if (counter(dump, "m_iRound") != shot.round) return finish(std::nullopt);
        if (counter(dump, "m_iPoint") > shot.points) return finish(Outcome::Holed);
        const auto ball = trackedBall(dump);
        if (!shot.launched) {
            if (!ball) return since > kLongestLaunch ? finish(std::nullopt) : waitFrames(1);
            shot.launched = true;
            model_.add(
                shot.length,
                {since, {x(*ball) - shot.tee.x, y(*ball) - shot.tee.y}, {vx(*ball), vy(*ball)}});
            ++modelSize_;
        } else if (!ball) {
            return finish(judge(shot));
        }
        shot.last = golf::Point{x(*ball), y(*ball)};
        shot.leftmost = std::min(shot.leftmost, x(*ball));
        if (shot.leftmost < shot.hole.minX - kPastHole) return finish(Outcome::Long);
        // Rolling back towards the tee, well right of the hole: it never got there.
        if (vx(*ball) > 0 && x(*ball) > shot.hole.maxX + 100 && since > 30)
            return finish(Outcome::Short);
        if (since > kLongestWatch) return finish(judge(shot));
        return waitFrames(1);
    }

    // The shot's ball: before it is struck the one resting at the tee, then the one nearest to
    // where it was last seen, never a new ball at the tee.
    std::optional<Dump> trackedBall(const Dump& dump) const {
        const Shot& shot = *shot_;
        std::optional<Dump> found;
        float nearest = 1e9f;
        for (const Dump& body : dump["bodies"]) {
            if (!isBall(body)) continue;
            const float bx = x(body), by = y(body);
            if (!shot.launched) {
                const bool moving = body["velocity"][0] != 0 || body["velocity"][1] != 0;
                if (moving && std::hypot(bx - shot.tee.x, by - shot.tee.y) < 60) return body;
                continue;
            }
            if (bx > kTeeEdge && body["velocity"][0] == 0) continue;
            const float d = std::hypot(bx - shot.last->x, by - shot.last->y);
            if (d < nearest && d < 200) {
                nearest = d;
                found = body;
            }
        }
        return found;
    }

    static Outcome judge(const Shot& shot) {
        return shot.leftmost < shot.hole.minX ? Outcome::Long : Outcome::Short;
    }

    Lines finish(std::optional<Outcome> outcome) {
        const Shot shot = *shot_;
        shot_.reset();
        if (outcome && !shot.flight) {
            aims_[shot.key].learn(shot.length, *outcome);
            if (*outcome == Outcome::Holed) guess_ = shot.length;
        }
        return waitFrames(1);
    }

    struct PlannedFlight {
        std::optional<float> length;
        int seen = -1;
    };

    std::map<int, golf::CourseAim> aims_;
    std::map<int, PlannedFlight> flights_;
    golf::LaunchModel model_;
    int modelSize_ = 0;
    float guess_ = kFirstGuess;
    std::optional<Shot> shot_;
};

}  // namespace

std::unique_ptr<EventBot> makeGolfBot() {
    return std::make_unique<GolfBot>();
}

}  // namespace desktop::autoplay
