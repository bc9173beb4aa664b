/*
 * Animates nodes over time: a timed change notes the node's state in start, then writes values
 * worked out from that state as advance feeds it frame time. IntervalAction::advance turns the
 * time into a progress for update and returns what the action did not need. The composites hand
 * that remainder to the next step or round, so short steps do not stretch to whole frames. They
 * also check isDone() after advancing a child, because a callback inside it may have stopped the
 * whole composite. start must come before advance, and clone copies the settings but not the
 * progress.
 */
#include "eng/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/Node.h"
#include "eng/Scheduler.h"
#include "eng/Sprite.h"

namespace eng {
namespace {

float lerp(float a, float b, double t) {
    return float(a + (b - a) * t);
}

// Rounds to the nearest byte instead of cutting off: from 0 to 255 at t = 0.5 is 127.5, which
// gives 128.
std::uint8_t lerpByte(float a, float b, double t) {
    return std::uint8_t(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

}  // namespace

// ---- MoveTo / MoveBy ----

MoveTo::MoveTo(double duration, Vec2 position) : IntervalAction(duration), to_(position) {}
std::shared_ptr<MoveTo> MoveTo::create(double duration, Vec2 position) {
    return std::make_shared<MoveTo>(duration, position);
}
std::shared_ptr<Action> MoveTo::clone() const {
    return create(duration(), to_);
}
// The starting point is read here and not in the constructor, so a move later in a Sequence sets
// out from wherever the earlier steps left the node.
void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->position();
}
void MoveTo::update(double t) {
    target()->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

MoveBy::MoveBy(double duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
std::shared_ptr<MoveBy> MoveBy::create(double duration, Vec2 delta) {
    return std::make_shared<MoveBy>(duration, delta);
}
std::shared_ptr<Action> MoveBy::clone() const {
    return create(duration(), delta_);
}
void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->position();
}
// Works from the stored start, not from the node's present position, so rounding does not add up
// over frames; a position set by other code meanwhile is overwritten at the next update. From x =
// 10 with a delta of 40, t = 0.25 gives 20.
void MoveBy::update(double t) {
    target()->setPosition(float(from_.x + delta_.x * t), float(from_.y + delta_.y * t));
}

// ---- ScaleTo ----

ScaleTo::ScaleTo(double duration, float scaleX, float scaleY)
    : IntervalAction(duration), toX_(scaleX), toY_(scaleY) {}
std::shared_ptr<ScaleTo> ScaleTo::create(double duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}
std::shared_ptr<ScaleTo> ScaleTo::create(double duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}
std::shared_ptr<Action> ScaleTo::clone() const {
    return create(duration(), toX_, toY_);
}
void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}
void ScaleTo::update(double t) {
    target()->setScaleX(lerp(fromX_, toX_, t));
    target()->setScaleY(lerp(fromY_, toY_, t));
}

// ---- fades ----

FadeTo::FadeTo(double duration, std::uint8_t opacity) : IntervalAction(duration), to_(opacity) {}
std::shared_ptr<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}
std::shared_ptr<Action> FadeTo::clone() const {
    return create(duration(), std::uint8_t(to_));
}
void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->opacity();
}
void FadeTo::update(double t) {
    target()->setOpacity(lerpByte(from_, to_, t));
}

FadeIn::FadeIn(double duration) : FadeTo(duration, 255) {}
std::shared_ptr<FadeIn> FadeIn::create(double duration) {
    return std::make_shared<FadeIn>(duration);
}
std::shared_ptr<Action> FadeIn::clone() const {
    return create(duration());
}
void FadeIn::start(Node* target) {
    // Must precede FadeTo::start, which takes the node's opacity as the starting value; the other
    // way round the fade would start from the old opacity.
    target->setOpacity(0);
    FadeTo::start(target);
}

FadeOut::FadeOut(double duration) : FadeTo(duration, 0) {}
std::shared_ptr<FadeOut> FadeOut::create(double duration) {
    return std::make_shared<FadeOut>(duration);
}
std::shared_ptr<Action> FadeOut::clone() const {
    return create(duration());
}

// ---- TintTo ----

TintTo::TintTo(double duration, Color3 color) : IntervalAction(duration), to_(color) {}
std::shared_ptr<TintTo> TintTo::create(double duration, Color3 color) {
    return std::make_shared<TintTo>(duration, color);
}
std::shared_ptr<Action> TintTo::clone() const {
    return create(duration(), to_);
}
void TintTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->color();
}
void TintTo::update(double t) {
    target()->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

// ---- rotations ----

RotateTo::RotateTo(double duration, float degrees) : IntervalAction(duration), to_(degrees) {}
std::shared_ptr<RotateTo> RotateTo::create(double duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}
std::shared_ptr<Action> RotateTo::clone() const {
    return create(duration(), to_);
}
// Whole turns are dropped from both angles, then a difference of more than half a turn is shifted
// by 360. From 350 to 10 the difference is -340, which becomes 20, so the node turns on through
// 360 and ends at 370, not at 10. A difference of exactly 180 or -180 stays as it is.
void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = std::fmod(target->rotation(), 360.0f);
    delta_ = std::fmod(to_, 360.0f) - from_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(double t) {
    target()->setRotation(float(from_ + delta_ * t));
}

RotateBy::RotateBy(double duration, float degrees) : IntervalAction(duration), delta_(degrees) {}
std::shared_ptr<RotateBy> RotateBy::create(double duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}
std::shared_ptr<Action> RotateBy::clone() const {
    return create(duration(), delta_);
}
void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->rotation();
}
void RotateBy::update(double t) {
    target()->setRotation(float(from_ + delta_ * t));
}

// ---- turns about the vertical axis ----

TurnTo::TurnTo(double duration, float degrees) : IntervalAction(duration), to_(degrees) {}
std::shared_ptr<TurnTo> TurnTo::create(double duration, float degrees) {
    return std::make_shared<TurnTo>(duration, degrees);
}
std::shared_ptr<Action> TurnTo::clone() const {
    return create(duration(), to_);
}
// Unlike RotateTo, takes the angles as they are: from 350 to 10 the node turns back through 340
// degrees, and whole turns in the target count.
void TurnTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->turn();
}
void TurnTo::update(double t) {
    target()->setTurn(lerp(from_, to_, t));
}

TurnBy::TurnBy(double duration, float degrees) : IntervalAction(duration), delta_(degrees) {}
std::shared_ptr<TurnBy> TurnBy::create(double duration, float degrees) {
    return std::make_shared<TurnBy>(duration, degrees);
}
std::shared_ptr<Action> TurnBy::clone() const {
    return create(duration(), delta_);
}
void TurnBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->turn();
}
void TurnBy::update(double t) {
    target()->setTurn(float(from_ + delta_ * t));
}

// ---- DelayTime ----

DelayTime::DelayTime(double duration) : IntervalAction(duration) {}
std::shared_ptr<DelayTime> DelayTime::create(double duration) {
    return std::make_shared<DelayTime>(duration);
}
std::shared_ptr<Action> DelayTime::clone() const {
    return create(duration());
}

// ---- CallFunc ----

CallFunc::CallFunc(Function function) : function_(std::move(function)) {}
std::shared_ptr<CallFunc> CallFunc::create(Function function) {
    return std::make_shared<CallFunc>(std::move(function));
}
std::shared_ptr<Action> CallFunc::clone() const {
    return create(function_);
}
double CallFunc::advance(double dt) {
    if (isDone()) return dt;
    // Marked done before the call, so the callback already sees a finished action and a nested
    // advance cannot run it again.
    finish();
    // The callback may remove the node or stop this very action; touch nothing afterwards.
    if (function_) function_(target());
    return dt;
}

// ---- Sequence ----

namespace {
// Sequence and Spawn call their children without checking, so null entries are dropped here; a
// step whose create() gave null just shortens the list.
std::vector<std::shared_ptr<Action>> withoutNulls(std::vector<std::shared_ptr<Action>> list) {
    std::erase(list, nullptr);
    return list;
}
// Each child is cloned because it holds its own progress and target; a shared one would be driven
// by both composites.
std::vector<std::shared_ptr<Action>> cloneAll(const std::vector<std::shared_ptr<Action>>& list) {
    std::vector<std::shared_ptr<Action>> out;
    out.reserve(list.size());
    for (const auto& a : list) out.push_back(a->clone());
    return out;
}
}  // namespace

Sequence::Sequence(std::vector<std::shared_ptr<Action>> steps)
    : steps_(withoutNulls(std::move(steps))) {}
std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<Action>> steps) {
    return std::make_shared<Sequence>(std::move(steps));
}
std::shared_ptr<Action> Sequence::clone() const {
    return create(cloneAll(steps_));
}
double Sequence::duration() const {
    double sum = 0;
    for (const auto& s : steps_) sum += s->duration();
    return sum;
}
// Only the first step starts now; each later one starts when its turn comes, so it reads the node
// as the step before left it.
void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    if (!steps_.empty()) steps_[0]->start(target);
}
// Runs as many steps as dt covers. With steps of 0.1 and 0.5 and dt = 0.25, the first returns
// 0.15, the second starts and is advanced by 0.15 at once, and 0 is returned. An empty sequence
// finishes on its first call and gives dt back whole.
double Sequence::advance(double dt) {
    if (isDone()) return dt;
    while (current_ < steps_.size()) {
        double left = steps_[current_]->advance(dt);
        // stop() also stops the current step, so the sequence's own state must be tested before
        // the step's; otherwise the loop would go on and start the next step.
        if (isDone()) return 0;  // stopped from inside a step's callback
        if (!steps_[current_]->isDone()) return 0;
        dt = left;
        if (++current_ < steps_.size()) steps_[current_]->start(target());
    }
    finish();
    return dt;
}
// Stops the running step as well, so a nested composite also finds itself done when a callback
// returns to it. The bound check covers an empty or finished sequence.
void Sequence::stop() {
    if (current_ < steps_.size()) steps_[current_]->stop();
    Action::stop();
}

// ---- Spawn ----

Spawn::Spawn(std::vector<std::shared_ptr<Action>> parts) : parts_(withoutNulls(std::move(parts))) {}
std::shared_ptr<Spawn> Spawn::create(std::vector<std::shared_ptr<Action>> parts) {
    return std::make_shared<Spawn>(std::move(parts));
}
std::shared_ptr<Action> Spawn::clone() const {
    return create(cloneAll(parts_));
}
double Spawn::duration() const {
    double longest = 0;
    for (const auto& p : parts_) longest = std::max(longest, p->duration());
    return longest;
}
void Spawn::start(Node* target) {
    Action::start(target);
    for (auto& p : parts_) p->start(target);
}
// Each part still running gets the full dt, as they run side by side. The remainder is that of the
// part that finished last: with parts of 0.1 and 0.3 and dt = 0.5 the remainders are 0.4 and 0.2,
// and 0.2 is returned. Parts done in earlier frames do not count.
double Spawn::advance(double dt) {
    if (isDone()) return dt;
    bool running = false;
    double left = dt;
    for (auto& p : parts_) {
        if (p->isDone()) continue;
        double partLeft = p->advance(dt);
        if (isDone()) return 0;
        if (p->isDone())
            left = std::min(left, partLeft);
        else
            running = true;
    }
    if (running) return 0;
    finish();
    return left;
}
void Spawn::stop() {
    for (auto& p : parts_)
        if (!p->isDone()) p->stop();
    Action::stop();
}

// ---- Repeat / RepeatForever ----

Repeat::Repeat(std::shared_ptr<Action> action, unsigned times)
    : action_(std::move(action)), times_(times) {}
std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<Action> action, unsigned times) {
    if (!action) return nullptr;
    return std::make_shared<Repeat>(std::move(action), times);
}
std::shared_ptr<Action> Repeat::clone() const {
    return create(action_->clone(), times_);
}
double Repeat::duration() const {
    return action_->duration() * times_;
}
void Repeat::start(Node* target) {
    Action::start(target);
    // Counts finished rounds; it is not the flag of the same name that Action::start has just
    // reset.
    done_ = 0;
    if (times_ > 0) action_->start(target);
}
// With times_ at 0 the child is never started and the first call finishes. Otherwise leftover time
// flows on: a child of 0.1 with dt = 0.25 completes two rounds and is 0.05 into the third.
double Repeat::advance(double dt) {
    if (isDone()) return dt;
    while (done_ < times_) {
        double left = action_->advance(dt);
        if (isDone()) return 0;
        if (!action_->isDone()) return 0;
        dt = left;
        if (++done_ < times_) action_->start(target());
    }
    finish();
    return dt;
}
void Repeat::stop() {
    if (!action_->isDone()) action_->stop();
    Action::stop();
}

// instant_ is worked out from action_, so action_ has to be declared first in the class and must
// not be null; create() turns null away.
RepeatForever::RepeatForever(std::shared_ptr<Action> action)
    : action_(std::move(action)), instant_(action_->duration() <= Scheduler::kTimeTolerance) {}
std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<Action> action) {
    if (!action) return nullptr;
    return std::make_shared<RepeatForever>(std::move(action));
}
std::shared_ptr<Action> RepeatForever::clone() const {
    return create(action_->clone());
}
double RepeatForever::duration() const {
    return std::numeric_limits<double>::infinity();
}
void RepeatForever::start(Node* target) {
    Action::start(target);
    action_->start(target);
}
// Gives time back only when already stopped, so steps after it in a Sequence are not reached.
double RepeatForever::advance(double dt) {
    if (isDone()) return dt;
    // A step with no length would loop without end within one frame; it runs once per frame.
    for (;;) {
        double left = action_->advance(dt);
        if (isDone()) return 0;
        if (!action_->isDone()) return 0;
        action_->start(target());
        if (instant_) return 0;
        // This may be 0: the new round then gets advance(0) and stays unfinished, as its length is
        // above kTimeTolerance, and the loop ends.
        dt = left;
    }
}
void RepeatForever::stop() {
    if (!action_->isDone()) action_->stop();
    Action::stop();
}

// ---- Animation / Animate ----

Animation::Animation(std::vector<std::shared_ptr<Texture>> frames, double delayPerFrame)
    : frames_(std::move(frames)), delay_(delayPerFrame > 0 ? delayPerFrame : 0) {}

std::shared_ptr<Animation> Animation::create(const std::vector<std::string>& files,
                                             double delayPerFrame) {
    std::vector<std::shared_ptr<Texture>> frames;
    bool complete = true;
    // Goes on after a failed load so that each missing file is reported in one run; the result is
    // then null rather than an animation with gaps.
    for (const auto& file : files) {
        auto texture = TextureCache::shared().load(file);
        complete = complete && texture != nullptr;
        frames.push_back(std::move(texture));
    }
    if (!complete) return nullptr;
    return create(std::move(frames), delayPerFrame);
}

// Refusing an empty list matters to Animate::update, which counts on frames.size() - 1 being a
// valid index.
std::shared_ptr<Animation> Animation::create(std::vector<std::shared_ptr<Texture>> frames,
                                             double delayPerFrame) {
    if (frames.empty() || std::find(frames.begin(), frames.end(), nullptr) != frames.end())
        return nullptr;
    return std::make_shared<Animation>(std::move(frames), delayPerFrame);
}

Animate::Animate(std::shared_ptr<Animation> animation)
    : IntervalAction(animation ? animation->duration() : 0), animation_(std::move(animation)) {}
std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
    if (!animation) return nullptr;
    return std::make_shared<Animate>(std::move(animation));
}
std::shared_ptr<Action> Animate::clone() const {
    return create(animation_);
}
void Animate::start(Node* target) {
    IntervalAction::start(target);
    // No real index has this value, so the first update sets a texture even for frame 0.
    shown_ = static_cast<std::size_t>(-1);
}
// With a delay of 0.1 and four frames, an elapsed time of 0.25 gives frame 2. A delay of 0 goes
// straight to the last frame, which avoids dividing by it. A target that is not a Sprite is left
// alone while the time still runs.
void Animate::update(double t) {
    auto* sprite = dynamic_cast<Sprite*>(target());
    if (!sprite) return;
    const auto& frames = animation_->frames();
    // Frame i is due from i x delay on; the tolerance keeps a frame from showing one frame late.
    double at = elapsed() + Scheduler::kTimeTolerance;
    std::size_t index = animation_->delayPerFrame() > 0
                            ? std::size_t(at / animation_->delayPerFrame())
                            : frames.size() - 1;
    if (t >= 1.0) index = frames.size() - 1;
    index = std::min(index, frames.size() - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite->setTexture(frames[index]);
}

}  // namespace eng
