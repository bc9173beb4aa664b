#pragma once
// The ready-made actions. Every create() returns a new unstarted action; durations are seconds.
// "To" actions read their start value from the node when they start; "By" actions add to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/Action.h"
#include "eng/Geometry.h"
#include "eng/Texture.h"

namespace eng {

/// Position (points, in the parent's space) from its value at start to `position`.
class MoveTo : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<MoveTo> create(double duration, Vec2 position);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    explicit MoveTo(double duration, Vec2 position);

  protected:
    void update(double t) override;
    Vec2 from_, to_;
};

/// Position moved by `delta` points from its value at start.
class MoveBy : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<MoveBy> create(double duration, Vec2 delta);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    explicit MoveBy(double duration, Vec2 delta);

  protected:
    void update(double t) override;
    Vec2 from_, delta_;
};

/// Scale from its value at start to `scaleX`, `scaleY` (one value: both axes).
class ScaleTo : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<ScaleTo> create(double duration, float scale);
    [[nodiscard]] static std::shared_ptr<ScaleTo> create(double duration, float scaleX,
                                                         float scaleY);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    ScaleTo(double duration, float scaleX, float scaleY);

  protected:
    void update(double t) override;
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

/// Opacity from its value at start to `opacity` (0..255).
class FadeTo : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<FadeTo> create(double duration, std::uint8_t opacity);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    FadeTo(double duration, std::uint8_t opacity);

  protected:
    void update(double t) override;
    float from_ = 255, to_;
};

/// Opacity from 0 to 255 (the node is set to 0 when the action starts).
class FadeIn : public FadeTo {
  public:
    [[nodiscard]] static std::shared_ptr<FadeIn> create(double duration);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    explicit FadeIn(double duration);
};

/// Opacity from its current value to 0.
class FadeOut : public FadeTo {
  public:
    [[nodiscard]] static std::shared_ptr<FadeOut> create(double duration);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    explicit FadeOut(double duration);
};

/// Colour from its value at start to `color`, each channel rounded to the nearest byte.
class TintTo : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<TintTo> create(double duration, Color3 color);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    TintTo(double duration, Color3 color);

  protected:
    void update(double t) override;
    Color3 from_, to_;
};

/// Rotation to an angle (degrees clockwise) the short way round, as angles wrap at 360.
class RotateTo : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<RotateTo> create(double duration, float degrees);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    RotateTo(double duration, float degrees);

  protected:
    void update(double t) override;
    float from_ = 0, delta_ = 0, to_;
};

/// Rotation by `degrees` (clockwise) from its value at start, without wrapping.
class RotateBy : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<RotateBy> create(double duration, float degrees);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    RotateBy(double duration, float degrees);

  protected:
    void update(double t) override;
    float from_ = 0, delta_;
};

/// Turn about the vertical axis (Node::turn) from its value at start to `degrees`, without
/// wrapping: 0 -> 180 mirrors the node, 180 -> 360 turns it back the same way round.
class TurnTo : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<TurnTo> create(double duration, float degrees);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    TurnTo(double duration, float degrees);

  protected:
    void update(double t) override;
    float from_ = 0, to_;
};

/// Turn about the vertical axis by `degrees` from the value at start.
class TurnBy : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<TurnBy> create(double duration, float degrees);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    TurnBy(double duration, float degrees);

  protected:
    void update(double t) override;
    float from_ = 0, delta_;
};

/// Does nothing for its duration.
class DelayTime : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<DelayTime> create(double duration);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    explicit DelayTime(double duration);

  protected:
    void update(double) override {}
};

/// Calls a function with the node, once, taking no time.
class CallFunc : public Action {
  public:
    using Function = std::function<void(Node*)>;
    [[nodiscard]] static std::shared_ptr<CallFunc> create(Function function);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override { return 0; }
    double advance(double dt) override;
    explicit CallFunc(Function function);

  private:
    Function function_;
};

/// Runs its steps one after another; a step that ends mid-frame hands the rest of the frame to
/// the next. Null steps are skipped.
class Sequence : public Action {
  public:
    [[nodiscard]] static std::shared_ptr<Sequence> create(
        std::vector<std::shared_ptr<Action>> steps);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override;
    void start(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    explicit Sequence(std::vector<std::shared_ptr<Action>> steps);

  private:
    std::vector<std::shared_ptr<Action>> steps_;
    std::size_t current_ = 0;
};

/// Runs its parts together; it ends when the longest part ends. Null parts are skipped.
class Spawn : public Action {
  public:
    [[nodiscard]] static std::shared_ptr<Spawn> create(std::vector<std::shared_ptr<Action>> parts);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override;
    void start(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    explicit Spawn(std::vector<std::shared_ptr<Action>> parts);

  private:
    std::vector<std::shared_ptr<Action>> parts_;
};

/// Runs an action `times` times back to back (restarting it each time). Null when the action is
/// null.
class Repeat : public Action {
  public:
    [[nodiscard]] static std::shared_ptr<Repeat> create(std::shared_ptr<Action> action,
                                                        unsigned times);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override;
    void start(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    Repeat(std::shared_ptr<Action> action, unsigned times);

  private:
    std::shared_ptr<Action> action_;
    unsigned times_;
    unsigned done_ = 0;
};

/// Runs an action again and again until stopped. An action of zero duration runs once per
/// frame. Null when the action is null.
class RepeatForever : public Action {
  public:
    [[nodiscard]] static std::shared_ptr<RepeatForever> create(std::shared_ptr<Action> action);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override;
    void start(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    explicit RepeatForever(std::shared_ptr<Action> action);

  private:
    std::shared_ptr<Action> action_;
    bool instant_;  // the repeated action takes no time
};

/// Frames for Animate: pictures and the time each is shown.
class Animation {
  public:
    /// Loads each picture through the texture cache; null when any is missing (each missing file
    /// is logged and noted) or the list is empty.
    [[nodiscard]] static std::shared_ptr<Animation> create(const std::vector<std::string>& files,
                                                           double delayPerFrame);
    [[nodiscard]] static std::shared_ptr<Animation> create(
        std::vector<std::shared_ptr<Texture>> frames, double delayPerFrame);

    Animation(std::vector<std::shared_ptr<Texture>> frames, double delayPerFrame);
    [[nodiscard]] const std::vector<std::shared_ptr<Texture>>& frames() const { return frames_; }
    [[nodiscard]] double delayPerFrame() const { return delay_; }
    /// frames x delay.
    [[nodiscard]] double duration() const { return delay_ * double(frames_.size()); }

  private:
    std::vector<std::shared_ptr<Texture>> frames_;
    double delay_;
};

/// Shows an animation's frames on a Sprite, frame i from i x delay on. Restores nothing at the end
/// (the last frame stays). On a node that is not a Sprite it only takes time.
class Animate : public IntervalAction {
  public:
    [[nodiscard]] static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
    [[nodiscard]] std::shared_ptr<Action> clone() const override;
    void start(Node* target) override;
    explicit Animate(std::shared_ptr<Animation> animation);

  protected:
    void update(double t) override;

  private:
    std::shared_ptr<Animation> animation_;
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace eng
