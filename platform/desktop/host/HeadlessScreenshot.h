#pragma once
// PNG screenshots of the headless run: the director's current state drawn once through SDL's
// software renderer on a surface in memory (no display needed), then written with libpng.

#include <functional>
#include <string>

namespace host {

/// A writer for HeadlessOptions::screenshotWriter. The canvas is made on first use, sized to the
/// director's window, and kept for later screenshots.
[[nodiscard]] std::function<bool(const std::string& file, std::string& error)>
makeSoftwareScreenshotWriter();

}  // namespace host
