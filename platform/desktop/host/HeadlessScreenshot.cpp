/*
 * Draws the director's current state again into an off-screen canvas and saves it as a PNG,
 * keeping that canvas between calls.
 */
#include "HeadlessScreenshot.h"

#include <memory>

#include "eng/Director.h"
#include "eng/sdl/OffscreenCanvas.h"

namespace host {

std::function<bool(const std::string&, std::string&)> makeSoftwareScreenshotWriter() {
    // std::function needs a copyable callable, so the unique_ptr sits behind a shared_ptr and
    // copies of the writer share one canvas.
    auto canvas = std::make_shared<std::unique_ptr<eng::sdl::OffscreenCanvas>>();
    return [canvas](const std::string& file, std::string& error) {
        eng::Director& director = eng::Director::shared();
        if (!*canvas || !((*canvas)->size() == director.windowSize())) {
            canvas->reset();
            *canvas = eng::sdl::OffscreenCanvas::create(director.windowSize(), error);
            // The pointer stays null here, so the next call tries again.
            if (!*canvas) return false;
        }
        // Draw this frame once more into the canvas, leaving the run's own renderer in place.
        eng::Renderer* previous = director.renderer();
        director.setRenderer(&(*canvas)->renderer());
        director.drawFrame();
        director.setRenderer(previous);
        return (*canvas)->savePng(file, error);
    };
}

}  // namespace host
