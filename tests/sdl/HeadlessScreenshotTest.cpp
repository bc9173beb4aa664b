// The program run headless writes a PNG of frame N of its first scene, without any display.

#ifdef TW_PROGRAM
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Starts the built program through the shell and judges it by its exit status and the PNG it
// leaves behind. Scratch paths carry the process id, so test processes running side by side do not
// share files, and each test uses its own names and removes its data folder at the end.
std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("tw-" + std::to_string(::getpid()) + "-" + name);
}

int run(const std::string& args) {
    // No display at all: the software canvas must not need one.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none '" +
                          std::string(TW_PROGRAM) + "' " + args + " >/dev/null 2>&1";
    // On POSIX this is a wait status rather than the bare exit code. Zero still means a normal
    // exit with code 0, so callers compare with zero only.
    return std::system(command.c_str());
}

TEST(HeadlessScreenshotTest, WritesThePictureOfTheFirstScene) {
    auto png = scratch("shot.png");
    auto data = scratch("data");
    ASSERT_EQ(run("--headless --size 640x360 --frames 5 --data-dir '" + data.string() +
                  "' --screenshot '" + png.string() + "'"),
              0);
    SDL_Surface* image = IMG_Load(png.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 640);
    EXPECT_EQ(image->h, 360);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    std::set<std::uint32_t> colours;
    // Every seventh pixel in both directions is enough: 92 by 52 samples for 640x360. The pitch is
    // in bytes, so a quarter of it is the row stride in 32-bit pixels, including any padding.
    for (int y = 0; y < rgba->h; y += 7)
        for (int x = 0; x < rgba->w; x += 7)
            colours.insert(static_cast<const std::uint32_t*>(
                rgba->pixels)[std::size_t(y) * std::size_t(rgba->pitch / 4) + std::size_t(x)]);
    EXPECT_GT(colours.size(), 10u) << "the picture is flat: nothing was drawn";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
    std::filesystem::remove(png);
    std::filesystem::remove_all(data);
}

TEST(HeadlessScreenshotTest, AnUnwritableFileFailsTheRun) {
    auto data = scratch("data2");
    EXPECT_NE(run("--headless --frames 1 --data-dir '" + data.string() +
                  "' --screenshot /nonexistent-folder/shot.png"),
              0);
    std::filesystem::remove_all(data);
}

}  // namespace
#endif
