// The finished games of a recorded session (what F10 and keepReplays save in the window): a goal
// kick lost to the clock, its continue declined and its result panel closed, is kept as a replay
// that ends where the panel last showed and plays back as recorded; the frames played after it
// stay out of the file; with no game over yet there is nothing to save.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/replay/FinishedGames.h"
#include "desktop/replay/ReplayCapture.h"
#include "desktop/replay/ReplayPlayback.h"
#include "desktop/scenario/Headless.h"
#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/testing/Harness.h"

namespace {

namespace fs = std::filesystem;
using namespace desktop::replay;

// Records a headless run as the window does, with its finished games kept.
class KeepingRecorder : public desktop::scenario::RunObserver {
  public:
    explicit KeepingRecorder(fs::path folder) : folder_(std::move(folder)) {}

    void started(const desktop::scenario::HeadlessOptions& options,
                 eng::testing::Harness& harness) override {
        recorder = std::make_unique<Recorder>(headerFor(options));
        auto& client = eng::HttpClient::shared();
        client.setTransport(recorder->wrap(client.takeTransport()));
        recorder->attach();
        games = std::make_unique<FinishedGames>(*recorder, folder_.string(), /*keepEach=*/true);
        harness_ = &harness;
        harness.setFrameHooks({}, [this] {
            recorder->frameDone();
            std::string error;
            if (auto file = games->afterFrame(error)) kept.push_back(*file);
            if (!error.empty()) errors.push_back(error);
            if (resultPanelShown()) lastPanelFrame = eng::Director::shared().frameCount();
        });
    }
    void ending() override {
        harness_->setFrameHooks({}, {});
        // F10 after the game: the same game again, nothing of the frames after it.
        std::string error;
        if (auto file = games->saveLast(error)) kept.push_back(*file);
        total = recorder->finish().frames;
    }

    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<FinishedGames> games;
    std::vector<std::string> kept, errors;
    std::uint64_t lastPanelFrame = 0, total = 0;

  private:
    fs::path folder_;
    eng::testing::Harness* harness_ = nullptr;
};

class FinishedGamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(fs::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = fs::temp_directory_path() /
              ("tw-finished-games-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A goal kick started at once and played by `script`, recorded with its games kept.
    int Play(KeepingRecorder& keeper, const std::string& script) {
        desktop::scenario::HeadlessOptions options;
        options.event = 1;
        options.startMode = 1;
        options.seed = 11;
        options.dataDir = (dir / "data").string();
        options.assetDir = TW_ASSET_DIR;
        options.scenario = "-";
        options.observer = std::shared_ptr<KeepingRecorder>(&keeper, [](KeepingRecorder*) {});
        std::istringstream in(script);
        std::ostringstream out, err;
        const int code = desktop::scenario::runHeadless(options, in, out, err);
        EXPECT_EQ(code, 0) << err.str();
        return code;
    }

    fs::path dir;
};

// Round 1 lost to the clock, the continue declined, the results read and closed, then the
// pre-game menu for a while: a game and what came after it.
constexpr const char* kLostGame = R"({"press": "Messagebox/type4/yeson.png"}
{"wait": 37}
{"press": "Item/noon.png"}
{"wait": 2}
{"press": "Button/yeson.png"}
{"frames": 90}
)";

TEST_F(FinishedGamesTest, ALostGameIsKeptUpToItsResultsAndPlaysBackAsRecorded) {
    KeepingRecorder keeper(dir / "data");
    ASSERT_EQ(Play(keeper, kLostGame), 0);
    EXPECT_TRUE(keeper.errors.empty());
    // Kept as its panel closed, and again by the save after it.
    ASSERT_EQ(keeper.kept.size(), 2u);
    EXPECT_NE(keeper.kept[0], keeper.kept[1]) << "a second save never overwrites the first";
    ASSERT_GT(keeper.lastPanelFrame, 0u) << "the result panel showed";
    for (const std::string& file : keeper.kept) {
        SCOPED_TRACE(file);
        EXPECT_EQ(fs::path(file).parent_path(), dir / "data" / "replays");
        Replay replay;
        std::string error;
        ASSERT_TRUE(loadPlayable(file, replay, error)) << error;
        EXPECT_EQ(replay.frames, keeper.lastPanelFrame) << "it ends where the results last showed";
        // It began once the round box was closed, and its 30 s round clock ran out after that.
        const auto touch = std::find_if(
            replay.entries.begin(), replay.entries.end(),
            [](const Entry& e) { return std::holds_alternative<TouchInput>(e.value); });
        ASSERT_NE(touch, replay.entries.end());
        EXPECT_GT(replay.header.watchFrom, touch->frame);
        EXPECT_GT(replay.frames, replay.header.watchFrom + 30 * 60);
        EXPECT_LT(replay.frames + 90, keeper.total + 1) << "the menu's frames after it stay out";
        for (const Entry& entry : replay.entries) EXPECT_LE(entry.frame, replay.frames);

        desktop::scenario::HeadlessOptions play;
        play.assetDir = TW_ASSET_DIR;
        play.replay = file;
        std::ostringstream out, err;
        EXPECT_EQ(playHeadless(play, out, err), 0) << err.str();
        EXPECT_NE(out.str().find("\"matches\":true"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("\"frames\":" + std::to_string(replay.frames)), std::string::npos);
    }
}

TEST_F(FinishedGamesTest, WithNoGameOverThereIsNothingToSave) {
    KeepingRecorder keeper(dir / "data");
    ASSERT_EQ(Play(keeper, "{\"frames\": 120}\n"), 0);
    EXPECT_TRUE(keeper.kept.empty());
    EXPECT_FALSE(fs::exists(dir / "data" / "replays"));
    std::string error;
    EXPECT_FALSE(keeper.games->saveLast(error));
    EXPECT_EQ(error, "no game has finished yet");
}

}  // namespace
