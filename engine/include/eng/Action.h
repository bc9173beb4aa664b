#pragma once
// Actions change a node over time. Timing is exact: an action of duration d started at time t ends
// on the first frame at or after t + d, and a Sequence's next step starts in the same frame with
// the time left over. An action started during a frame advances from the next frame on.
//
// Actions are values to be run: build one with its create(), hand it to Node::runAction(). A
// running action belongs to the director's action manager; it is dropped when it finishes, when
// stopped, or when its node is cleaned up. An action instance runs on one node at a time; use
// clone() to run the same description on several nodes.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Node;

class Action {
  public:
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    /// A fresh, unstarted copy.
    [[nodiscard]] virtual std::shared_ptr<Action> clone() const = 0;
    /// Seconds from start to end; 0 for instant actions; infinity for RepeatForever.
    [[nodiscard]] virtual double duration() const = 0;

    /// Binds the action to `target` and resets its progress. Called by runAction and by
    /// composite actions; override to read start values (call the base).
    virtual void start(Node* target);
    /// Advances by `dt` seconds and returns the part of `dt` not used because the action finished
    /// within it (0 while it keeps running).
    virtual double advance(double dt) = 0;
    /// Detaches from the target; after stop() the action is done.
    virtual void stop();
    [[nodiscard]] bool isDone() const { return done_; }

    [[nodiscard]] Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }

  protected:
    Action() = default;
    void finish() { done_ = true; }

  private:
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = -1;
};

/// An action that interpolates over a fixed duration: update(t) is called with t in [0, 1], and
/// with exactly 1 on the frame it ends.
class IntervalAction : public Action {
  public:
    [[nodiscard]] double duration() const override { return duration_; }
    [[nodiscard]] double elapsed() const { return elapsed_; }
    void start(Node* target) override;
    double advance(double dt) override;

  protected:
    explicit IntervalAction(double duration);
    /// t = elapsed / duration, clamped to [0, 1].
    virtual void update(double t) = 0;

  private:
    double duration_;
    double elapsed_ = 0;
};

/// The running actions of every node. Owned by the director.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` (already started by the caller or not: it is restarted).
    void add(std::shared_ptr<Action> action, Node* target, bool paused);
    void remove(Action* action);
    void removeAllFromTarget(const Node* target);
    void removeByTag(const Node* target, int tag);
    void removeEverything();
    [[nodiscard]] Action* getByTag(const Node* target, int tag) const;
    [[nodiscard]] std::size_t countForTarget(const Node* target) const;
    [[nodiscard]] std::size_t count() const;

    /// Holds every action of `target` where it is, including ones added paused.
    void pauseTarget(const Node* target);
    /// Lets the paused actions of `target` go on; they first advance in the next frame.
    void resumeTarget(const Node* target);

    /// Marks the start of a frame: actions added from now on wait for the next frame.
    void beginFrame();
    /// Advances every running action by dt; finished ones are dropped.
    void update(float dt);

  private:
    struct Entry;
    static void retire(Entry& entry);
    void retireWhere(const std::function<bool(const Entry&)>& match, bool firstOnly);
    void purge();

    std::vector<Entry> entries_;
    std::uint64_t frame_ = 0;
    int updating_ = 0;
    bool needsPurge_ = false;
};

}  // namespace eng
