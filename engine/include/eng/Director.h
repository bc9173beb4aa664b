#pragma once
// The director runs one scene at a time and drives the frame. One frame is mainLoop(dt):
//   1. dispatch the input queued since the previous frame (menus and edit boxes first, topmost
//      first; then the touch-enabled layers of the running scene; the back key to the topmost
//      layer that enabled it),
//   2. deliver finished HTTP requests,
//   3. unless paused: timers, then actions,
//   4. switch to a pending scene (directly or by starting a radial wipe),
//   5. draw through the renderer, if one is set.
// Time only comes from outside: the host passes the frame time. Pause freezes timers and actions;
// input and HTTP completions still arrive.
//
// The game reaches the one director through Director::shared(); tests reset it between cases.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/Action.h"
#include "eng/Geometry.h"
#include "eng/Scheduler.h"
#include "eng/Touch.h"

namespace eng {

class EditBox;
class InputTargetCache;
class Menu;
class Node;
class Renderer;
class Scene;

/// How replaceScene() shows the change.
enum class TransitionKind {
    None,
    RadialWipe,  ///< the old scene is wiped away clockwise, revealing the new one
};

/// The state of a running scene switch, for renderers and tests.
struct TransitionState {
    bool active = false;
    TransitionKind kind = TransitionKind::None;
    float progress = 0;  ///< 0..1
    double duration = 0;
    double elapsed = 0;
};

/// One queued input event.
struct InputEvent {
    enum class Kind { Touch, BackKey };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 location;  ///< window points, origin lower left
};

class Director {
  public:
    /// Seconds a radial wipe takes unless told otherwise.
    static constexpr double kDefaultTransitionSeconds = 0.5;

    /// The one director, created on first use.
    static Director& shared();
    /// The shared director, or null once it has been destroyed at exit (node destructors that
    /// run during static destruction check this).
    static Director* current();
    /// Drops the scenes, timers, actions and queued input, clears the pause and end flags and
    /// starts a fresh director with the given window size (tests, between runs). Edit boxes still
    /// editing report their text first.
    static void resetShared(Size windowSize = {1280, 720});

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director();

    // ---- window ----
    /// Window size in points; also resets the visible rectangle to the whole window. Set it
    /// before building scenes: scenes and layers take their size when created.
    void setWindowSize(Size size);
    [[nodiscard]] Size windowSize() const { return windowSize_; }
    /// The part of the window the game may use (the whole window unless a host letterboxes).
    void setVisibleRect(Rect rect) { visible_ = rect; }
    /// Size and lower-left corner of the visible rectangle, window points.
    [[nodiscard]] Size visibleSize() const { return visible_.size; }
    [[nodiscard]] Vec2 visibleOrigin() const { return visible_.origin; }

    // ---- scenes ----
    /// Makes `scene` the running scene at once (start-up). Replaces any running one.
    void runWithScene(std::shared_ptr<Scene> scene);
    /// Switches to `scene` after this frame's timers and actions (step 4), optionally through a
    /// transition of `seconds`. A later call in the same frame wins.
    void replaceScene(std::shared_ptr<Scene> scene,
                      TransitionKind transition = TransitionKind::None,
                      double seconds = kDefaultTransitionSeconds);
    /// The scene receiving input and time, or null before the first one.
    [[nodiscard]] Scene* runningScene() const { return running_.get(); }
    /// The scene being wiped away, during a transition; null otherwise.
    [[nodiscard]] Scene* outgoingScene() const { return outgoing_.get(); }
    /// Whether a replaceScene() waits for step 4 of this frame.
    [[nodiscard]] bool hasPendingScene() const { return pending_ != nullptr; }
    /// The running wipe, if any (what renderers draw it from).
    [[nodiscard]] const TransitionState& transition() const { return transition_; }

    // ---- pause and end ----
    /// Freezes timers and actions (and so particles) until resume(); input and HTTP completions
    /// keep arriving. Not counted: one resume() undoes any number of pause() calls.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    /// Asks the host to stop: sets the flag the host's loop reads. The scene stays until reset.
    void end() { ended_ = true; }
    [[nodiscard]] bool hasEnded() const { return ended_; }

    // ---- settings the host reads ----
    /// Seconds per frame the host should aim for (default 1/60).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    [[nodiscard]] double animationInterval() const { return animationInterval_; }
    /// Whether the renderer shows frame statistics.
    void setDisplayStats(bool show) { displayStats_ = show; }
    [[nodiscard]] bool isDisplayingStats() const { return displayStats_; }

    // ---- the frame ----
    /// One frame with `dt` seconds of game time (the host caps it).
    void mainLoop(float dt);
    /// Borrowed; must outlive its use or be reset to null. Null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    [[nodiscard]] Renderer* renderer() const { return renderer_; }
    /// Draws the current state now (also done by mainLoop step 5).
    void drawFrame();
    /// Frames run since the director was created; the current frame's number inside mainLoop.
    [[nodiscard]] std::uint64_t frameCount() const { return frame_; }
    /// Game time: the sum of every frame's dt.
    [[nodiscard]] double time() const { return time_; }
    /// True while mainLoop() runs.
    [[nodiscard]] bool isInFrame() const { return inFrame_; }

    /// The timers and actions of every node (Node's calls are the usual way in).
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] ActionManager& actionManager() { return actions_; }

    // ---- input (hosts queue; the next frame dispatches) ----
    /// One finger event at a window point (origin lower left). A Began for an id that is still
    /// down cancels the earlier touch first; moves and ends of unknown ids are dropped.
    void queueTouch(TouchPhase phase, int id, Vec2 location);
    /// The platform's back key (Esc on the desktop).
    void queueBackKey();
    /// A host's own use of the back key, asked before the scene's layers (the desktop closes an
    /// event's top box with it); returning true keeps the key from the scene. Empty: none.
    void setBackKeyHandler(std::function<bool()> handler) { backKeyFirst_ = std::move(handler); }
    /// Hears each input event as a frame dispatches it, with that frame's number, before any
    /// target sees it: what a replay recording keeps. Events a handler queues are heard in the
    /// frame that dispatches them. Empty: none; a reset drops it.
    using InputObserver = std::function<void(std::uint64_t frame, const InputEvent& event)>;
    void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }
    /// Hears the text of each edit box whose editing ends: outside a frame (the host's Enter, the
    /// harness) or, with `inFrame`, inside one (a touch elsewhere, the game), where the text may
    /// still hold what the host typed between frames: what a replay recording keeps.
    using EditTextObserver = std::function<void(const EditBox& box, const std::string& text,
                                                bool byReturnKey, bool inFrame)>;
    void setEditTextObserver(EditTextObserver observer) { editObserver_ = std::move(observer); }
    /// Called by EditBox when an edit ends.
    void noteEditEnded(const EditBox& box, const std::string& text, bool byReturnKey) const;
    /// Events waiting for the next frame.
    [[nodiscard]] std::size_t queuedInputCount() const { return input_.size(); }
    /// The edit box being edited, or null.
    [[nodiscard]] EditBox* focusedEditBox() const { return focused_; }

    // ---- application life cycle (hosts call; the game sets the handlers) ----
    /// What enterBackground() and enterForeground() call; either may be empty.
    void setApplicationHandlers(std::function<void()> onBackground,
                                std::function<void()> onForeground);
    /// The application went to the background / came back (called by hosts and the harness).
    void enterBackground();
    void enterForeground();
    /// Hears each trip to the background (true) and back (false) before the game's handlers
    /// do: what a replay recording keeps. Empty: none; a reset drops it.
    using LifeCycleObserver = std::function<void(bool background)>;
    void setLifeCycleObserver(LifeCycleObserver observer) { lifeObserver_ = std::move(observer); }

    // ---- engine internals ----
    /// Keeps a node removed from the tree alive until the end of the current frame, so that code
    /// still running on it (an action, a callback) finishes safely. Outside a frame it is released
    /// at once.
    void releaseLater(std::shared_ptr<Node> node);
    /// Called by EditBox when a session starts or ends.
    void setFocusedEditBox(EditBox* box);

  private:
    Director();
    struct TouchBinding;

    void dispatchInput();
    void dispatchTouch(const InputEvent& event);
    void beginTouch(const Touch& touch);
    void continueTouch(const TouchBinding& binding, TouchPhase phase);
    void dispatchBackKey();
    void applyPendingScene();
    void advanceTransition(float dt);
    void setRunning(std::shared_ptr<Scene> scene);
    void teardown();

    Size windowSize_{1280, 720};
    Rect visible_{0, 0, 1280, 720};
    std::shared_ptr<Scene> running_;
    // Menus, edit boxes and layers of the running scene, kept while its tree is unchanged.
    std::unique_ptr<InputTargetCache> inputTargets_;
    std::shared_ptr<Scene> pending_;
    std::shared_ptr<Scene> outgoing_;
    TransitionKind pendingTransition_ = TransitionKind::None;
    double pendingSeconds_ = 0;
    TransitionState transition_;
    std::function<bool()> backKeyFirst_;
    bool paused_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    bool inFrame_ = false;
    double animationInterval_ = 1.0 / 60;
    std::uint64_t frame_ = 0;
    double time_ = 0;
    float lastDt_ = 0;
    Renderer* renderer_ = nullptr;
    Scheduler scheduler_;
    ActionManager actions_;
    std::deque<InputEvent> input_;
    std::vector<TouchBinding> touches_;
    EditBox* focused_ = nullptr;
    std::vector<std::shared_ptr<Node>> releaseQueue_;
    std::function<void()> onBackground_;
    std::function<void()> onForeground_;
    InputObserver inputObserver_;
    EditTextObserver editObserver_;
    LifeCycleObserver lifeObserver_;
};

}  // namespace eng
