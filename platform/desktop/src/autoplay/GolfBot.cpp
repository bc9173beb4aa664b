// Golf: a quick flick left from the club's pivot. On open fairways the bot settles each course's
// flick from where its balls went, short of the hole drawn on screen or past it. Where windmills
// turn it stands the golfer back and down (the club then meets the ball lower and lifts it
// higher), flies the ball straight into the hole over the drawn course on the arc its earlier
// launches from that stance showed, and swings when that arc passes the blades.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "BotTable.h"
#include "GolfAim.h"
#include "GolfFlight.h"
#include "GolfLooks.h"

namespace desktop::autoplay {
namespace {

using golf::Outcome;

constexpr float kFirstGuess = 80;    // points of flick: a gentle roll on a flat course
constexpr float kFirstFlight = 130;  // points of flick for a first shot from the high stance
// Down, held a frame, up: the swing's speed is the flick's length over the time the finger was
// down, and the ball leaves as the finger lifts.
constexpr int kFlickFrames = 3;
constexpr float kHeldSeconds = 2 * kFrame;
constexpr int kLongestWatch = 8 * 60;   // frames a shot is followed at most
constexpr int kLongestLaunch = 60;      // frames for the club to reach the ball
constexpr int kLongestWait = 360;       // frames searched for a gap between the blades
constexpr float kBladeMargin = 4;       // points the ball should pass a blade by
constexpr float kPastHole = 30;         // points left of the hole: the ball went past it
constexpr float kSteadyFrame = 0.001f;  // seconds a frame may differ from a sixtieth
constexpr float kStill = 2;             // points/s: a ball slower than this lies still
constexpr float kStruck = 50;           // points/s: a ball this fast has been struck or rolls
// The golfer may be moved 15 points across and 25 up or down from where he stands; further
// back and lower the club comes up under the ball.
constexpr golf::Point kHighStance{15, -25};
constexpr float kStanceReach = 3;  // a drag this many times the stance is held at its limit

enum Stance { kHome, kHigh };

// The shot being watched.
struct Shot {
    float length = 0;
    bool flight = false;
    Stance stance = kHome;
    int releaseFrame = 0;
    golf::Point tee;
    std::optional<golf::Point> last;  // where the ball was last seen
    bool launched = false;
    float leftmost = kW;
    int points = 0, round = 0;
    int key = 0;
    golf::HoleBox hole;
};

// The bot counts in sixtieths of a second of game time: the headless runner's frames, and in a
// window whose frames come faster or slower the same timing.
int frameOf(const Dump& dump) {
    return int(std::lround(dump.value("time", 0.0) / kFrame));
}

// A flick held for kHeldSeconds at frames of `dt` seconds.
Lines flick(float cx, float cy, float length, float dt) {
    const int held = std::max(1, int(std::lround(kHeldSeconds / dt)) - 1);
    Lines down, hold, up;
    down["down"] = {cx, cy};
    hold["frames"] = held;
    // What the frames miss of the time, the length makes up: the swing is length over time.
    up["up"] = {cx - length * float(held + 1) * dt / kHeldSeconds, cy};
    return Lines::array({down, hold, up});
}

class GolfBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        measureFrame(dump);
        if (shot_) return watch(dump);
        const auto club = firstBody(dump, "Image/Golf/720/golfclub.png");
        const auto tee = golf::ballAtTee(dump);
        // The club hangs still at the golfer's side between swings.
        if (!readyToShoot(dump) || !tee || !club || (*club)["angle"] != 0) return waitFrames(2);
        const golf::Course course = golf::courseOf(dump, *tee);
        const golf::Point pivot{x(*club), y(*club)};
        // Once the round's target is made the balls left are practice for the windmill rounds:
        // straight into the hole, which is the only way past a blade. Windmills carried off the
        // screen for a while (the clear item) still make a windmill round.
        const bool windmills = firstBody(dump, "Image/Golf/defender").has_value();
        const bool flying = windmills || golf::targetMade(dump);
        const Stance stance =
            std::hypot(pivot.x - highClub_.x, pivot.y - highClub_.y) < 0.5f ? kHigh : kHome;
        if (flying && stance == kHome) return standHigh(dump, pivot);

        Shot shot;
        shot.key = golf::courseKey(course);
        shot.hole = course.hole;
        shot.tee = course.tee;
        shot.stance = stance;
        shot.length = aims_[shot.key].next(guess_);
        if (flying) {
            shot.flight = true;
            shot.length = kFirstFlight;
            if (const auto length = flightLength(course, shot.key, stance)) {
                const int wait = gapInBlades(*length, course, stance);
                if (wait > 0) return waitFrames(std::min(wait, 8));
                shot.length = *length;
            }
        }
        shot.releaseFrame = frameOf(dump) + kFlickFrames;
        shot.points = counter(dump, "m_iPoint");
        shot.round = counter(dump, "m_iRound");
        // A shot that has holed from here before needs no watching: the next ball comes as soon
        // as this one is away. Not so where frames are not the steady sixtieths the world steps
        // the same way each time (a window without vsync): there every shot is judged again.
        const bool steady = std::fabs(dt_ - kFrame) < kSteadyFrame;
        if (!steady || !trusted_.count({shot.key, stance, shot.length})) shot_ = shot;
        return flick(pivot.x, pivot.y - 10, shot.length, dt_);
    }

  private:
    // How long a frame is, from the game time between two looks a few frames apart (not across
    // a paused box, whose frames pass no game time).
    void measureFrame(const Dump& dump) {
        const auto frame = dump.value("frame", std::int64_t(0));
        const double time = dump.value("time", 0.0);
        const auto frames = frame - lastFrame_;
        if (lastFrame_ >= 0 && frames > 0 && frames <= 4 && time > lastTime_)
            dt_ = std::clamp(float((time - lastTime_) / double(frames)), 0.001f, 0.05f);
        lastFrame_ = frame;
        lastTime_ = time;
    }

    // A drag of the golfer's upper half, held at the limit of how far he may be moved.
    Lines standHigh(const Dump& dump, golf::Point pivot) {
        const auto golfer = golf::shownPicture(dump, "Image/kitty/golfmotion");
        if (!golfer) return waitFrames(2);
        highClub_ = {pivot.x + kHighStance.x, pivot.y + kHighStance.y};
        const float gx = golfer->x + golfer->width / 2;
        const float gy = golfer->y + golfer->height * 0.8f;
        Lines down, move, up;
        down["down"] = {gx, gy};
        move["move"] = {gx + kHighStance.x * kStanceReach, gy + kHighStance.y * kStanceReach};
        up["up"] = move["move"];
        return Lines::array({down, move, up, waitFrames(2)[0]});
    }

    // The flick that flies straight into the hole on this course, from the launches seen.
    std::optional<float> flightLength(const golf::Course& course, int key, Stance stance) {
        const golf::LaunchModel& model = models_[stance];
        if (model.empty()) return std::nullopt;
        auto& planned = flights_[{key, stance}];
        if (planned.seen != seen_[stance]) {
            planned.length = golf::safestHolingLength(model, course, 65, 400, 0.25f);
            planned.seen = seen_[stance];
        }
        return planned.length;
    }

    // Frames to wait until the arc of `length` passes every blade; the least crowded moment
    // when none is clear in the frames searched.
    [[nodiscard]] int gapInBlades(float length, const golf::Course& course, Stance stance) {
        const auto launch = models_[stance].predict(length);
        if (!launch || course.blades.empty()) return 0;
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
        const int since = frameOf(dump) - shot.releaseFrame;
        if (counter(dump, "m_iRound") != shot.round) return finish(std::nullopt);
        if (counter(dump, "m_iPoint") > shot.points) return finish(Outcome::Holed);
        const auto ball = trackedBall(dump);
        if (!shot.launched) {
            if (!ball) return since > kLongestLaunch ? finish(std::nullopt) : waitFrames(1);
            shot.launched = true;
            models_[shot.stance].add(
                shot.length,
                {since, {x(*ball) - shot.tee.x, y(*ball) - shot.tee.y}, {vx(*ball), vy(*ball)}});
            ++seen_[shot.stance];
        } else if (!ball) {
            return finish(judge(shot));
        }
        shot.last = golf::Point{x(*ball), y(*ball)};
        shot.leftmost = std::min(shot.leftmost, x(*ball));
        if (shot.leftmost < shot.hole.minX - kPastHole) return finish(Outcome::Long);
        // Rolling back towards the tee, well right of the hole: it never got there.
        if (vx(*ball) > kStruck && x(*ball) > shot.hole.maxX + 100 && since > 30)
            return finish(Outcome::Short);
        if (since > kLongestWatch) return finish(judge(shot));
        return waitFrames(1);
    }

    // The shot's ball: before it is struck the one leaving the tee, then the one nearest to
    // where it was last seen, never a new ball waiting at the tee.
    std::optional<Dump> trackedBall(const Dump& dump) const {
        const Shot& shot = *shot_;
        std::optional<Dump> found;
        float nearest = 200;
        for (const Dump& body : dump["bodies"]) {
            if (!golf::isBall(body)) continue;
            // A ball at rest may still tremble in a window's short frames; struck, it flies left.
            const bool moving = std::hypot(vx(body), vy(body)) > kStill;
            const float bx = x(body), by = y(body);
            if (!shot.launched) {
                if (vx(body) < -kStruck && std::hypot(bx - shot.tee.x, by - shot.tee.y) < 60)
                    return body;
                continue;
            }
            if (!moving && std::hypot(bx - shot.tee.x, by - shot.tee.y) < 1) continue;
            const float d = std::hypot(bx - shot.last->x, by - shot.last->y);
            if (d < nearest) {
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
        if (!outcome) return waitFrames(1);
        if (*outcome == Outcome::Holed) trusted_.insert({shot.key, shot.stance, shot.length});
        if (shot.flight) return waitFrames(1);
        aims_[shot.key].learn(shot.length, *outcome);
        if (*outcome == Outcome::Holed) guess_ = shot.length;
        return waitFrames(1);
    }

    struct PlannedFlight {
        std::optional<float> length;
        int seen = -1;
    };

    std::map<int, golf::CourseAim> aims_;
    std::map<std::pair<int, Stance>, PlannedFlight> flights_;
    std::set<std::tuple<int, Stance, float>> trusted_;
    golf::LaunchModel models_[2];
    int seen_[2] = {0, 0};
    golf::Point highClub_{-1000, -1000};
    float guess_ = kFirstGuess;
    std::optional<Shot> shot_;
    float dt_ = kFrame;
    std::int64_t lastFrame_ = -1;
    double lastTime_ = 0;
};

}  // namespace

std::unique_ptr<EventBot> makeGolfBot() {
    return std::make_unique<GolfBot>();
}

}  // namespace desktop::autoplay
