#pragma once
// The engine's demo scene: sprites, English and Korean labels, a menu, an edit box, actions and a
// particle system, on pictures drawn in memory. Hosts show it until the game exists.

#include <memory>

#include "eng/Scene.h"

namespace eng::demo {

/// Builds the demo for the director's current window size. Registers its pictures in the texture
/// cache under "demo/…" names. Never null.
[[nodiscard]] std::shared_ptr<Scene> buildDemoScene();

/// How often the demo's button has been pressed since the scene was built.
[[nodiscard]] int demoButtonPresses();

}  // namespace eng::demo
