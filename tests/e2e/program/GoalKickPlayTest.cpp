// The goal kick played through the headless program: a stage game started at once, every ball
// swiped from the kicker towards where the goal will be, round 1's target reached within its 20
// balls, its clear bonus paid and round 2 announced.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Program.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr float kW = 1280;
constexpr float kH = 720;
constexpr float kPointsPerMetre = 32;
constexpr float kBallSpeed = 1600;  // points per second of the swipe below
constexpr float kSwipeLength = 600;

class GoalKickPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-goalkick-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        program.emplace(std::vector<std::string>{
            "--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
            "--event", "1", "--start", "stage", "--seed", "7", "--scenario", "-"});
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void Send(const json& line) { program->write(line.dump() + "\n"); }

    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) return json();
        return json::parse(line);
    }

    static std::optional<json> Body(const json& dump, const std::string& picture) {
        for (const json& body : dump["bodies"])
            if (body["picture"].is_string() && body["picture"] == picture) return body;
        return std::nullopt;
    }

    static bool RoundBoxSays(const json& dump, const std::string& text) {
        for (const json& box : dump["boxes"])
            if (box["type"] == 4 && box["open"] == true && box["text"] == text) return true;
        return false;
    }

    // The ball waiting at the kicker's feet, if it is there.
    static std::optional<json> BallAtKicker(const json& dump) {
        for (const char* picture : {"Image/soccerball.png", "Image/soccerball-1.png"}) {
            for (const json& body : dump["bodies"]) {
                if (body["picture"] != picture) continue;
                const float x = body["at"][0];
                if (x > 0.8f * kW) return body;
            }
        }
        return std::nullopt;
    }

    // A swipe from the kicker along the line from the ball to where the goal will be when the
    // ball gets there; the goal keeps sliding at its speed meanwhile.
    json AimedSwipe(const json& ball, const json& goal) const {
        const float bx = ball["at"][0], by = ball["at"][1];
        const float gx = goal["at"][0], gy = goal["at"][1];
        const float gvy = float(goal["velocity"][1]) * kPointsPerMetre;
        const float flight = (bx - gx) / kBallSpeed * 1.45f;
        const float ty = std::clamp(gy + gvy * flight, 100.0f, 560.0f);
        const float dx = gx + 20 - bx, dy = ty - by;
        const float n = std::sqrt(dx * dx + dy * dy);
        const float kx = 0.9f * kW, ky = 0.5f * kH;
        return {{"swipe",
                 {{"from", {kx, ky}},
                  {"to", {kx + dx / n * kSwipeLength, ky + dy / n * kSwipeLength}},
                  {"seconds", 0.4}}}};
    }

    std::filesystem::path dir;
    std::optional<Program> program;
};

TEST_F(GoalKickPlayTest, AimedSwipesClearRoundOneAndRoundTwoIsAnnounced) {
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_TRUE(RoundBoxSays(dump, "Score more than 10"));
    Send({{"press", "Messagebox/type4/yeson.png"}});
    Send({{"wait", 1.2}});
    dump = Dump();
    ASSERT_EQ(dump["event"]["m_bPlaying"], true);

    int shots = 0;
    for (int look = 0; look < 400 && dump["event"]["m_iRound"] == 1; ++look) {
        const auto ball = BallAtKicker(dump);
        const auto goal = Body(dump, "Image/goalpost/720/goalpost-1.png");
        ASSERT_TRUE(goal.has_value());
        if (dump["event"]["m_iShotState"] == 1 && ball && dump["event"]["m_iBall"] > 0) {
            Send(AimedSwipe(*ball, *goal));
            ++shots;
        } else {
            Send({{"frames", 5}});
        }
        dump = Dump();
        ASSERT_TRUE(dump.is_object());
    }
    EXPECT_LE(shots, 20);
    EXPECT_EQ(dump["event"]["m_iRound"], 2);
    EXPECT_GE(dump["event"]["m_iPoint"], 10);
    EXPECT_EQ(dump["event"]["m_iBall"], 20);
    // Every goal of a stage game pays at least a coin, and the cleared round five more.
    EXPECT_GE(dump["event"]["m_iEarnCoin"], int(dump["event"]["m_iPoint"]) / 2 + 5);
    EXPECT_TRUE(RoundBoxSays(dump, "Score more than 20"));
    EXPECT_EQ(dump["event"]["m_bPlaying"], false);
}

}  // namespace
}  // namespace e2e
