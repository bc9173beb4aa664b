#pragma once
// A goal kick with its pre-game menu, running in a headless director at 1280 x 720 with every
// picture the menu, the cards and the boxes load, an in-memory HTTP transport, a settings store
// in a fresh folder and recorded platform services. Shared by the menu, item and game-over tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "GameScene.h"
#include "GameTestSupport.h"
#include "eng/MemoryHttpTransport.h"
#include "eng/testing/Harness.h"

namespace eventflow {

/// The menu picture's size in the tests (full height, so its pixels are the backdrop's rows).
inline constexpr float kPanelWidth = 560;
inline constexpr float kPanelHeight = 720;

class EventFlowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds and runs the goal kick; fails the test when the build fails.
    GameScene& Start();
    /// Presses the visible menu item whose normal picture is `file`; false when there is none.
    bool Press(const std::string& file) { return harness.press(file); }
    /// A window point over the centre of the menu card in `slot` 0..5.
    [[nodiscard]] eng::Vec2 MenuCardPoint(int slot) const;
    /// A window point over the centre of the in-play card in `slot`.
    [[nodiscard]] eng::Vec2 PlayCardPoint(int slot) const;
    /// Closes the round box as the player would, then lets the round picture run.
    void CloseRoundBox();
    /// A stage game under way: start pressed, round box closed, playing.
    void StartStageGame();
    /// Requests started with `tag`.
    [[nodiscard]] std::vector<eng::MemoryHttpTransport::Sent> Sent(const std::string& tag) const;
    /// Recorded platform calls beginning with `prefix`.
    [[nodiscard]] std::vector<std::string> PlatformCalls(const std::string& prefix) const;
    [[nodiscard]] std::string LogText() const;

    std::filesystem::path dir;
    eventtest::EventEnvironment env;
    eng::testing::Harness harness{{1280, 720}};
    testsupport::RecordedPlatform platform;
    eng::MemoryHttpTransport* http = nullptr;
    std::shared_ptr<GameScene> layer;
    GameScene* scene = nullptr;
};

}  // namespace eventflow
