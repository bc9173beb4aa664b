#pragma once
// Drives a real director without a window: owns a freshly reset director at a chosen window size,
// runs frames at a fixed dt and feeds input the way a host would (queued, dispatched at the start
// of the next frame).

#include <functional>
#include <memory>
#include <string>

#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/Geometry.h"
#include "eng/Menu.h"
#include "eng/Scene.h"
#include "eng/headless/RecordingRenderer.h"

namespace eng::testing {

class Harness {
  public:
    /// Posts a notification by name with a text object (wired to the notification centre by
    /// whoever owns one).
    using NotificationPoster =
        std::function<void(const std::string& name, const std::string& text)>;

    /// Resets the shared director to `windowSize`, with a recording renderer and frames of `dt`.
    explicit Harness(Size windowSize = {1280, 720}, float dt = 1.0f / 60);
    /// Resets the shared director again, dropping the scenes.
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    [[nodiscard]] Director& director() const { return Director::shared(); }
    [[nodiscard]] headless::RecordingRenderer& renderer() { return renderer_; }
    [[nodiscard]] float dt() const { return dt_; }
    void setDt(float dt) { dt_ = dt; }
    /// Recording every frame costs; off keeps a null renderer.
    void setRecording(bool record);

    /// Called right before and right after each frame's main loop, so a measurement can take the
    /// frames alone out of a run that also parses script lines and builds scenes.
    using FrameHook = std::function<void()>;
    void setFrameHooks(FrameHook before, FrameHook after) {
        beforeFrame_ = std::move(before);
        afterFrame_ = std::move(after);
    }

    /// runWithScene(scene).
    void run(std::shared_ptr<Scene> scene);

    /// One frame of `dt`.
    void frame();
    /// `count` frames.
    void frames(int count);
    /// Frames until at least `seconds` of game time have passed (ceil(seconds / dt) frames,
    /// tolerant of rounding).
    void advance(double seconds);

    // ---- input ----
    void touchDown(Vec2 point, int id = 0);
    void touchMove(Vec2 point, int id = 0);
    void touchUp(Vec2 point, int id = 0);
    void touchCancel(Vec2 point, int id = 0);
    /// Down, one frame, up, one frame.
    void tap(Vec2 point, int id = 0);
    /// Down at `from` and a frame; then one move per frame along the line for `seconds` (the last
    /// move at `to`); then up at `to` and a frame.
    void swipe(Vec2 from, Vec2 to, double seconds, int id = 0);
    /// Down and a frame; frames for `seconds` with the finger still; up and a frame.
    void hold(Vec2 point, double seconds, int id = 0);
    /// Queues the back key and runs a frame.
    void backKey();
    /// The first item of the running scene, in drawing order, whose normal picture is
    /// `normalFile` and that could take a touch now (visible through its ancestry, enabled, in
    /// an enabled menu); null when none.
    [[nodiscard]] MenuItemImage* findMenuItem(const std::string& normalFile) const;
    /// Taps the centre of findMenuItem(normalFile). False (and no frames run) when there is none.
    bool press(const std::string& normalFile);

    /// Sets an edit box's text as a player would (begin editing, replace the text, end editing:
    /// the delegate hears the change once) and runs a frame. False when `box` is null.
    bool setEditBoxText(EditBox* box, const std::string& text);
    /// The same for the first edit box with `tag` in the running scene. False when none.
    bool setEditBoxText(int tag, const std::string& text);
    /// The first edit box of the running scene whose placeholder is `placeholder`, or null.
    [[nodiscard]] EditBox* findEditBoxByPlaceholder(const std::string& placeholder) const;
    [[nodiscard]] EditBox* findEditBoxByTag(int tag) const;

    /// Where notifications go: NotificationCenter::shared() unless replaced. An empty poster
    /// makes postNotification() return false.
    void setNotificationPoster(NotificationPoster poster) { poster_ = std::move(poster); }
    /// Posts `name` with `text` as its object, at once (not queued for a frame).
    bool postNotification(const std::string& name, const std::string& text);

    /// The application's background / foreground handlers, through the director.
    void enterBackground();
    void enterForeground();

  private:
    float dt_;
    bool recording_ = true;
    headless::RecordingRenderer renderer_;
    headless::NullRenderer null_;
    NotificationPoster poster_;
    FrameHook beforeFrame_;
    FrameHook afterFrame_;
};

}  // namespace eng::testing
