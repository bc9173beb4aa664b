// A goal kick killed with SIGKILL at random moments of its buy-and-start, game-over and
// continue saves: whatever moment the kill lands on, the reopened store holds the state of the
// last finished save or of the one under way, never coins of one save beside items of another.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "EventFlowSupport.h"
#include "eng/Settings.h"
#include "shared/Globals.h"
#include "shared/SettingsKeys.h"

using eventflow::EventFlowTest;

namespace {

constexpr int kStartTag = 1;
constexpr int kStartCoins = 50000000;

// What the store holds of the values those saves write.
struct Stored {
    int coins = 0;
    std::array<int, kItemKindCount> items{};
    int round = 0;
    bool operator==(const Stored&) const = default;
};

Stored Read(eng::Settings& settings) {
    Stored s;
    s.coins = settings.getInt(KEY_GAMEMONEY);
    for (int k = 0; k < kItemKindCount; ++k) s.items[k] = settings.getInt(kItemKeys[k]);
    s.round = settings.getInt(kGameRoundKeys[0]);
    return s;
}

std::string Show(const Stored& s) {
    std::string text = "coins " + std::to_string(s.coins) + ", items";
    for (int count : s.items) text += " " + std::to_string(count);
    return text + ", round " + std::to_string(s.round);
}

class SaveCrashTest : public EventFlowTest {
  protected:
    // One step of the cycle the player repeats; each ends in one or two saves.
    void Step(int i) {
        GameScene& game = *scene;
        switch (i % 3) {
            case 0:  // buy an item in the menu, then start: items and coins saved
                game.m_iSelectItem = (i / 3) % 5;
                game.menuBuyCallback(nullptr);
                game.menuStartCallback(StartItem());
                break;
            case 1:  // lose the round: coins won, the round record, items and coins saved
                game.m_iRound = 1 + (i / 3) % 12;
                game.m_iEarnCoin = 50 + i % 7;
                game.GameOver(1);
                harness.frame();
                break;
            default:  // pay the continue: items saved, then the new start saves coins
                scene->m_ContinueCard->menuConfirmCallback(nullptr);
                harness.frame();
                break;
        }
    }
    eng::MenuItem* StartItem() const {
        for (eng::MenuItem* item : scene->m_Menu->items())
            if (item->tag() == kStartTag) return item;
        return nullptr;
    }
    // Runs the cycle on `file` from an empty store and rich globals, writing one byte to `done`
    // after each finished step; stops after `steps` (the reference run) or when killed.
    [[noreturn]] void RunChild(const std::string& file, int done, int steps) {
        eng::Settings& settings = eng::Settings::shared();
        if (!settings.open(file)) _exit(2);
        g_iGameMoney = kStartCoins;
        for (int i = 0; i < steps; ++i) {
            Step(i);
            const Stored s = Read(settings);
            if (write(done, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(3);
        }
        _exit(0);
    }
    // Forks the cycle on `file`; returns the states the child reported, in order, once it has
    // ended by itself or by a kill after `killAfterUs` microseconds (0: never killed).
    std::vector<Stored> Run(const std::string& file, int steps, useconds_t killAfterUs,
                            bool& killed) {
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            RunChild(file, pipeEnds[1], steps);
        }
        close(pipeEnds[1]);
        if (killAfterUs > 0) {
            usleep(killAfterUs);
            kill(child, SIGKILL);
        }
        std::vector<Stored> reported;
        Stored s;
        while (read(pipeEnds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s))
            reported.push_back(s);
        close(pipeEnds[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        return reported;
    }
};

TEST_F(SaveCrashTest, KillNineDuringSavesKeepsCoinsAndItemsOfOneSave) {
    Start();
    // The children open their own files; the parent's connection must not be shared with them.
    eng::Settings::shared().close();
    constexpr int kSteps = 600;
    bool killed = false;
    // The uninterrupted run gives the state the store holds after every step.
    std::vector<Stored> states{Stored{}};
    for (const Stored& s : Run((dir / "reference.db").string(), kSteps, 0, killed))
        states.push_back(s);
    ASSERT_EQ(states.size(), std::size_t(kSteps) + 1);
    ASSERT_EQ(states[1].items[0], 1) << "the first buy is saved at the start";
    ASSERT_LT(states[1].coins, kStartCoins);
    ASSERT_GT(states[2].coins, states[1].coins) << "the game over banks coins";
    ASSERT_LT(states[3].coins, states[2].coins) << "the continue is paid";

    std::mt19937 random(2026);
    std::uniform_int_distribution<useconds_t> delay(500, 120000);
    // TW_SAVE_CRASH_KILLS raises the count for a longer drill; the suite runs 200.
    const char* more = std::getenv("TW_SAVE_CRASH_KILLS");
    const int kKills = std::max(200, more ? std::atoi(more) : 0);
    int kills = 0;
    int midway = 0;  // kills that landed before the step under way had saved
    std::size_t mostSteps = 0;
    for (int round = 0; round < kKills; ++round) {
        const std::string file = (dir / ("crash" + std::to_string(round) + ".db")).string();
        const std::vector<Stored> reported = Run(file, kSteps, delay(random), killed);
        ASSERT_TRUE(killed) << "the child finished all steps before its kill; raise kSteps";
        ++kills;
        const std::size_t done = reported.size();
        mostSteps = std::max(mostSteps, done);
        ASSERT_LT(done, states.size());
        for (std::size_t i = 0; i < done; ++i)
            ASSERT_EQ(reported[i], states[i + 1]) << "the children run the reference steps";
        eng::Settings check;
        ASSERT_TRUE(check.open(file));
        const Stored stored = Read(check);
        const bool old = stored == states[done];
        const bool next = done + 1 < states.size() && stored == states[done + 1];
        EXPECT_TRUE(old || next) << "kill " << kills << " after step " << done << ": stored "
                                 << Show(stored) << "; old " << Show(states[done]);
        midway += next && !old;
        check.close();
        std::filesystem::remove(file);
    }
    EXPECT_EQ(kills, kKills);
    RecordProperty("kills_with_the_save_under_way_kept", midway);
    RecordProperty("most_steps_before_a_kill", static_cast<int>(mostSteps));
}

}  // namespace
