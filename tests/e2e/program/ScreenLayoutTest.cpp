// Every screen and box of the landed events, at the sizes players have, in both languages: the
// scene's labels, buttons and the generator's painted captions must not sit on one another.
// With TW_SCREENS_DIR set the run also writes a screenshot of each screen there (the contact
// sheet of docs/ is made from them by scripts/screens-contact-sheet.sh).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "Program.h"
#include "ScreenLayout.h"
#include "eng/Settings.h"

namespace e2e {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Screen {
    std::string name;
    json layout;
};

// Drives one run of the game line by line, reading a dump after every step it is told to look at.
class Session {
  public:
    Session(const std::vector<std::string>& args, std::string shots, std::string prefix)
        : program_(args), shots_(std::move(shots)), prefix_(std::move(prefix)) {}

    void Send(const json& line) { program_.write(line.dump() + "\n"); }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program_.readLine(line, 30000)) return nullptr;
        return json::parse(line);
    }
    /// Looks at the screen as it is now: a dump, and a screenshot when asked for. A screen that
    /// must show `picture` and does not is named with what it lacks, so the walk fails.
    void Look(std::string name, const std::string& picture = {}) {
        Send({{"frames", 2}});
        if (!shots_.empty())
            Send({{"screenshot", (fs::path(shots_) / (prefix_ + "-" + name + ".png")).string()}});
        json dump = Dump();
        if (dump.is_null()) return;
        last_ = dump;
        if (!picture.empty() && !CentreOf(picture)) name += " without " + picture;
        screens.push_back({name, dump["layout"]});
    }
    /// The centre of the first shown picture `picture` of the last dump.
    std::optional<std::array<float, 2>> CentreOf(const std::string& picture) const {
        if (!last_.is_object()) return std::nullopt;
        for (const json& node : last_["layout"]) {
            if (node.value("picture", "") != picture) continue;
            const json& r = node["rect"];
            return std::array<float, 2>{r[0].get<float>() + r[2].get<float>() / 2,
                                        r[1].get<float>() + r[3].get<float>() / 2};
        }
        return std::nullopt;
    }
    /// Presses `picture` when a touch can reach it now (a box that only opens sometimes).
    void PressIfShown(const std::string& picture) {
        Send({{"frames", 1}});
        const json dump = Dump();
        if (dump.is_null()) return;
        for (const json& item : dump["menus"])
            if (item.value("picture", "") == picture) Send({{"press", picture}});
    }
    /// Taps the centre of the picture `picture` as the screen shows it now.
    void Tap(const std::string& picture) {
        Send({{"frames", 1}});
        if (json dump = Dump(); !dump.is_null()) last_ = dump;
        if (auto at = CentreOf(picture)) Send({{"tap", {(*at)[0], (*at)[1]}}});
    }
    Finished Finish() { return program_.finish(); }

    std::vector<Screen> screens;

  private:
    Program program_;
    std::string shots_, prefix_;
    json last_;
};

// The goal kick from its menu through a lost stage game, every box on the way opened.
void GoalKickScreens(Session& s) {
    s.Send({{"wait", 0.5}});
    s.Look("menu");
    s.Tap("Item/item01.png");
    s.Look("menu-item-chosen");
    s.Tap("Item/item06.png");
    s.Look("menu-etc-card");
    s.Send({{"press", "Button/howtoplay.png"}});
    s.Look("how-to-box", "Button/close.png");
    s.Send({{"press", "Button/close.png"}});
    s.Send({{"press", "Button/rankingmode.png"}});
    s.Look("notice-box", "Messagebox/type1/Messagebox.png");
    s.Send({{"press", "Messagebox/type1/yeson.png"}});
    s.Tap("Item/item05.png");
    s.Send({{"frames", 2}});
    s.Send({{"press", "Button/buybt.png"}});
    s.Look("coin-shop-box", "Messagebox/type19/Messagebox.png");
    s.Send({{"press", "Messagebox/type19/noon.png"}});
    s.Send({{"press", "Button/startbtn.png"}});
    s.Look("round-box", "Messagebox/type4/Messagebox.png");
    s.Send({{"press", "Messagebox/type4/yeson.png"}});
    // Offline, the start's item report fails into the network notice.
    s.PressIfShown("Messagebox/type1/yeson.png");
    s.Send({{"wait", 1.5}});
    s.Look("play");
    // What the platform posts when the game goes out of sight opens the pause box.
    s.Send({{"notify", "1"}});
    s.Look("pause-box", "Messagebox/type30/Messagebox.png");
    s.PressIfShown("Messagebox/type30/noon.png");
    s.PressIfShown("Messagebox/type30/noon_kr.png");
    s.Send({{"wait", 40}});
    s.Look("continue-offer", "Item/Messagebox.png");
    s.Send({{"press", "Item/noon.png"}});
    s.Send({{"wait", 3}});
    s.PressIfShown("Messagebox/type1/yeson.png");
    s.Look("result-panel", "Button/yeson.png");
    s.Send({{"press", "Button/yeson.png"}});
    s.Send({{"wait", 0.5}});
    s.Look("menu-after-game");
}

// Any other event: its menu and how-to page, a stage game's round box, play and pause box, then
// waiting until the game is lost for the continue offer and the result panel.
void EventScreens(Session& s) {
    s.Send({{"wait", 0.5}});
    s.Look("menu");
    s.Send({{"press", "Button/howtoplay.png"}});
    s.Look("how-to-box", "Button/close.png");
    s.Send({{"press", "Button/close.png"}});
    s.Send({{"press", "Button/startbtn.png"}});
    s.Look("round-box", "Messagebox/type4/Messagebox.png");
    s.Send({{"press", "Messagebox/type4/yeson.png"}});
    s.PressIfShown("Messagebox/type1/yeson.png");
    s.Send({{"wait", 1.5}});
    s.Look("play");
    s.Send({{"notify", "1"}});
    s.Look("pause-box", "Messagebox/type30/Messagebox.png");
    s.PressIfShown("Messagebox/type30/noon.png");
    s.PressIfShown("Messagebox/type30/noon_kr.png");
    s.Send({{"wait", 120}});
    s.Look("continue-offer", "Item/Messagebox.png");
    s.PressIfShown("Item/noon.png");
    s.Send({{"wait", 3}});
    s.PressIfShown("Messagebox/type1/yeson.png");
    s.Look("result-panel", "Button/yeson.png");
}

// A player with records and coins: the ranking game, its result panel, an item bought.
void RankingScreens(Session& s) {
    s.Send({{"wait", 0.5}});
    s.Tap("Item/item01.png");
    s.Send({{"frames", 2}});
    s.Send({{"press", "Button/buybt.png"}});
    s.Look("menu-records-and-coins");
    s.Send({{"press", "Button/rankingmode.png"}});
    s.PressIfShown("Messagebox/type1/yeson.png");
    s.Send({{"wait", 1.5}});
    s.Look("ranking-play");
    s.Send({{"wait", 120}});
    s.PressIfShown("Messagebox/type1/yeson.png");
    s.Look("ranking-result-panel", "Button/yeson.png");
}

// The start sequence and the lobby: the logos, the start scene's exit box, the lobby (offline:
// its network notice first), the coin shop and the lobby's exit box.
void StartAndLobbyScreens(Session& s) {
    s.Send({{"wait", 1}});
    s.Look("start-logo");
    s.Send({{"wait", 3}});
    s.Look("start-title");
    s.Send({{"key", "back"}});
    s.Look("start-exit-box", "Messagebox/type2/Messagebox.png");
    s.Send({{"press", "Messagebox/type2/noon.png"}});
    s.Tap("Image/tumblewickrush.png");
    s.Send({{"wait", 1}});
    s.Look("lobby-network-notice", "Messagebox/type1/Messagebox.png");
    s.PressIfShown("Messagebox/type1/yeson.png");
    s.Look("lobby");
    s.Send({{"press", "Button/shop.png"}});
    s.Look("lobby-shop", "Image/coinbackground.png");
    s.Send({{"press", "Button/backbt.png"}});
    s.Send({{"key", "back"}});
    s.Look("lobby-exit-box", "Messagebox/type1/Messagebox.png");
}

const std::vector<std::string> kEventScreens = {
    "menu", "how-to-box", "round-box", "play", "pause-box", "continue-offer", "result-panel"};

struct Event {
    const char* name;
    int code;  ///< 0: the start scene and the lobby
    std::function<void(Session&)> visit;
    std::vector<std::string> screens;  ///< every one must be reached, or the table is stale
    std::vector<std::pair<const char*, int>> saved = {};  ///< settings stored before the run
};

const Event kEvents[] = {
    {"goalkick",
     1,
     GoalKickScreens,
     {"menu", "menu-item-chosen", "menu-etc-card", "how-to-box", "notice-box", "coin-shop-box",
      "round-box", "play", "pause-box", "continue-offer", "result-panel", "menu-after-game"}},
    {"goalkick-ranking",
     1,
     RankingScreens,
     {"menu-records-and-coins", "ranking-play", "ranking-result-panel"},
     {{"GameRound1", 12}, {"GamePoint1", 87654}, {"GameMoney", 98765}}},
    {"start",
     0,
     StartAndLobbyScreens,
     {"start-logo", "start-title", "start-exit-box", "lobby-network-notice", "lobby", "lobby-shop",
      "lobby-exit-box"}},
    {"cans", 2, EventScreens, kEventScreens},
    {"basketball", 3, EventScreens, kEventScreens},
    {"golf", 4, EventScreens, kEventScreens},
    {"shooting", 5, EventScreens, kEventScreens},
    {"heading", 6, EventScreens, kEventScreens},
};

struct Size {
    const char* name;
    int w, h;
};
// The reference screen, a large and a small one, and a tall phone held sideways (20:9).
const Size kSizes[] = {{"1280x720", 1280, 720},
                       {"1920x1080", 1920, 1080},
                       {"800x480", 800, 480},
                       {"2400x1080", 2400, 1080}};
// The country the platform reports: "ko" gives the Korean texts.
const char* const kCountries[] = {"us", "ko"};

class ScreenLayoutTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ScreenLayoutTest, NoLabelSitsOnAnotherTextOrButtonAndBoxesHoldTheirLabels) {
    if (!fs::exists(fs::path(TW_ASSET_DIR) / "captions.tsv"))
        GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
    const CaptionTable captions = ReadCaptions((fs::path(TW_ASSET_DIR) / "captions.tsv").string());
    ASSERT_FALSE(captions.empty());
    const Size& size = kSizes[std::get<0>(GetParam())];
    const char* country = kCountries[std::get<1>(GetParam())];
    const char* shots = std::getenv("TW_SCREENS_DIR");
    for (const Event& event : kEvents) {
        const fs::path dir =
            fs::temp_directory_path() /
            ("tw-layout-" + std::to_string(::getpid()) + "-" + size.name + country);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        if (!event.saved.empty()) {
            eng::Settings settings;
            ASSERT_TRUE(settings.open((dir / "data" / "settings.db").string()));
            for (const auto& [key, value] : event.saved) settings.setInt(key, value);
            settings.close();
        }
        const std::string prefix = std::string(event.name) + "-" + country + "-" + size.name;
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--asset-dir",
                                         TW_ASSET_DIR,
                                         "--size",
                                         std::to_string(size.w) + "x" + std::to_string(size.h),
                                         "--country",
                                         country,
                                         "--seed",
                                         "11",
                                         "--scenario",
                                         "-"};
        // Code 0: the start sequence, as a player launches the game.
        if (event.code != 0) args.insert(args.end(), {"--event", std::to_string(event.code)});
        Session session(args, shots ? shots : "", prefix);
        event.visit(session);
        const Finished run = session.Finish();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> reached;
        for (const Screen& screen : session.screens) {
            reached.push_back(screen.name);
            for (const std::string& fault : LayoutFaults(screen.layout, captions))
                ADD_FAILURE() << prefix << " " << screen.name << ": " << fault;
        }
        EXPECT_EQ(reached, event.screens) << prefix << ": the walk did not reach every screen";
        fs::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, ScreenLayoutTest,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 2)),
                         [](const auto& param) {
                             return std::string("s") + kSizes[std::get<0>(param.param)].name + "_" +
                                    kCountries[std::get<1>(param.param)];
                         });

}  // namespace
}  // namespace e2e
