#pragma once
// The application: what the host calls at launch and when the app leaves or returns to the
// foreground, and the renderer-init entry that creates and launches it.

#include <functional>
#include <memory>

#include "eng/Scene.h"

class AppDelegate {
  public:
    /// Builds the first scene. Empty means the start scene; hosts may pass another (an event
    /// opened directly for development).
    using SceneFactory = std::function<std::shared_ptr<eng::Scene>()>;

    explicit AppDelegate(SceneFactory firstScene = {});

    /// Statistics off, 60 frames per second, the first scene running. Also routes the
    /// director's background/foreground calls here. False when the scene cannot be built.
    bool applicationDidFinishLaunching();
    /// Pauses the director, then the music.
    void applicationDidEnterBackground();
    /// Resumes the director, then restarts the music from its beginning.
    void applicationWillEnterForeground();

  private:
    SceneFactory firstScene_;
};

/// The renderer's init entry. The first call sets the window size, creates the application and
/// launches it; later calls (the drawing context was recreated) post "event_come_to_foreground".
/// Returns the application, which lives until ShutdownApplication().
AppDelegate* RendererNativeInit(int width, int height, AppDelegate::SceneFactory firstScene = {});
/// Drops the application created by RendererNativeInit (hosts at exit, tests).
void ShutdownApplication();
