// tw-demo [--out DIR] [--frames N] [--size WxH]: runs the engine demo scene headless at 60 frames
// per second, presses its button once, and writes the draw calls of every 30th frame to
// DIR/draw-calls.txt.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "eng/Director.h"
#include "eng/demo/DemoScene.h"
#include "eng/headless/RecordingRenderer.h"

namespace {

struct Options {
    std::string out = "demo-output";
    int frames = 120;
    float width = 1280, height = 720;
};

// An option it does not know is skipped by itself, so a value after it is then read as a stray
// word: "--foo 3" ignores "--foo", then prints the usage for "3" and returns false. An option of
// its own that comes last, with no value, is ignored the same way.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            // atoi gives 0 for text that is no number, which the check at the end refuses.
            o.frames = std::atoi(argv[++i]);
        } else if (arg == "--size" && hasValue &&
                   std::sscanf(argv[++i], "%fx%f", &o.width, &o.height) == 2) {
        } else if (arg.rfind("--", 0) == 0) {
            // run.sh passes the game's own flags through; the demo has no use for them.
            std::fprintf(stderr, "tw-demo: ignoring %s\n", arg.c_str());
        } else {
            std::fprintf(stderr, "usage: tw-demo [--out DIR] [--frames N] [--size WxH]\n");
            return false;
        }
    }
    return o.frames > 0 && o.width > 0 && o.height > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows when the file
    // below fails to open.
    std::filesystem::create_directories(options.out, ec);
    std::ofstream dump(options.out + "/draw-calls.txt");
    if (!dump) {
        std::fprintf(stderr, "tw-demo: cannot write into %s\n", options.out.c_str());
        return 1;
    }

    // The window size must be set before the scene is built, since the scene lays itself out from
    // it.
    eng::Director::resetShared({options.width, options.height});
    eng::Director& director = eng::Director::shared();
    eng::headless::RecordingRenderer renderer;
    director.setRenderer(&renderer);
    director.runWithScene(eng::demo::buildDemoScene());

    // Must match the button's position in DemoLayer::build(): (640, 396) at 1280x720.
    eng::Vec2 button{options.width / 2, options.height * 0.55f};
    for (int frame = 1; frame <= options.frames && !director.hasEnded(); ++frame) {
        if (frame == 10) director.queueTouch(eng::TouchPhase::Began, 0, button);
        if (frame == 12) director.queueTouch(eng::TouchPhase::Ended, 0, button);
        director.mainLoop(1.0f / 60);
        // The last requested frame is written too: --frames 50 gives frames 30 and 50.
        if (frame % 30 == 0 || frame == options.frames) {
            dump << "frame " << frame << " time " << director.time() << "\n" << renderer.dump();
        }
    }
    std::printf("tw-demo: %d frames, button pressed %d time(s), draw calls in %s/draw-calls.txt\n",
                int(director.frameCount()), eng::demo::demoButtonPresses(), options.out.c_str());
    // The renderer is a local of main, so the director lets go of it before it is destroyed.
    director.setRenderer(nullptr);
    eng::Director::resetShared();
    return 0;
}
