#pragma once
// The start scene and the lobby in a headless director at 1280 x 720, drawn from the generated
// asset tree as the game loads it, with an in-memory HTTP transport the tests answer by hand, a
// settings store in a fresh folder, recorded audio and platform services.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "GameView.h"
#include "eng/MemoryHttpTransport.h"
#include "eng/testing/Harness.h"

namespace lobbytest {

inline constexpr float kW = 1280;
inline constexpr float kH = 720;

/// A full account reply with the login code `code` ("" for none), the balance and five counts.
std::string AccountReply(const std::string& code, int coins, const std::vector<int>& items);
/// A game-data reply with (point, round) for events 1.. in order.
std::string GameDataReply(const std::vector<std::pair<int, int>>& records);

class LobbyTest : public ::testing::Test {
  protected:
    explicit LobbyTest(eng::Size window = {kW, kH}) : harness(window) {}
    void SetUp() override;
    void TearDown() override;

    /// Builds the lobby and runs it; fails the test (and returns null) when the build fails.
    GameView* StartLobby();
    /// The layer of the running scene when it is a lobby, else null.
    [[nodiscard]] GameView* RunningLobby() const;

    /// The oldest pending request with `tag`, or null.
    [[nodiscard]] std::shared_ptr<eng::HttpRequest> Pending(const std::string& tag) const;
    /// Answers the oldest pending request with `tag` (HTTP 200) and runs a frame.
    void Answer(const std::string& tag, const std::string& body);
    /// Fails the oldest pending request with `tag` and runs a frame.
    void Fail(const std::string& tag);
    /// Requests started with `tag`, in start order.
    [[nodiscard]] std::vector<eng::MemoryHttpTransport::Sent> Sent(const std::string& tag) const;
    /// Paths of every request started, in start order.
    [[nodiscard]] std::vector<std::string> SentPaths() const;
    /// A window point at fractions (fx, fy) of the window.
    [[nodiscard]] eng::Vec2 At(float fx, float fy) const;

    std::filesystem::path dir;
    eng::testing::Harness harness;
    testsupport::RecordedPlatform platform;
    eng::RecordingAudioBackend* audio = nullptr;
    eng::MemoryHttpTransport* http = nullptr;
    std::shared_ptr<GameView> lobby;
};

}  // namespace lobbytest
