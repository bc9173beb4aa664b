#include "GameLoad.h"

#include <algorithm>
#include <array>
#include <barrier>
#include <mutex>
#include <random>
#include <thread>

#include "LoadClient.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"

namespace server_load {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::array<int, wire::kSentItemCount> kItems{1, 0, 2, 0, 3};

// One client's share of the result, merged once it is done.
struct ClientRun {
    LoadResult result;
    int lastBalance = 0;  ///< so each game over reports the balance the server will keep
};

wire::ServerRequest RequestFor(const LoadPlan& plan, const Player& player, std::mt19937& random,
                               ClientRun& run, int& earned, int& point) {
    switch (plan.traffic) {
        case Traffic::Login:
            return wire::AccountRequest(false, player.nickname, player.password, 0);
        case Traffic::Records:
            return wire::GameDataRequest(player.nickname);
        case Traffic::Gameover:
            break;
    }
    earned = 1 + static_cast<int>(random() % 100);
    point = static_cast<int>(random() % 1000000);
    const int round = static_cast<int>(random() % 50);
    const wire::GameoverValues values{
        player.nickname, player.password, earned, run.lastBalance + earned,
        plan.gameCode,   point,           round};
    return wire::GameoverRequest(values, kItems);
}

void Tally(const PostResult& reply, int earned, int point, PlayerTally& tally, ClientRun& run) {
    if (!reply.answered) {
        ++run.result.unanswered;
        if (reply.sent && earned > 0) {
            tally.unconfirmedCoins += earned;
            tally.sentBestPoint = std::max(tally.sentBestPoint, point);
        }
        return;
    }
    if (reply.status == 200) {
        ++run.result.ok;
    } else if (reply.status == 403) {
        ++run.result.refused;
    } else {
        ++run.result.otherStatus;
    }
    if (earned == 0) return;
    if (reply.status == 200) {
        tally.confirmedCoins += earned;
        tally.confirmedBestPoint = std::max(tally.confirmedBestPoint, point);
        tally.sentBestPoint = std::max(tally.sentBestPoint, point);
        const wire::AccountReply account = wire::ParseAccountReply(reply.body);
        if (account.gameMoney) run.lastBalance = *account.gameMoney;
    }
}

void RunClient(const LoadPlan& plan, int index, Clock::time_point end, ClientRun& run) {
    const std::size_t playerIndex = static_cast<std::size_t>(index) % plan.players.size();
    const Player& player = plan.players[playerIndex];
    PlayerTally& tally = run.result.tallies[playerIndex];
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1u);
    for (int sent = 0;; ++sent) {
        if (plan.requestsPerClient > 0 ? sent >= plan.requestsPerClient : Clock::now() >= end) {
            break;
        }
        int earned = 0;
        int point = 0;
        const wire::ServerRequest request = RequestFor(plan, player, random, run, earned, point);
        const Clock::time_point start = Clock::now();
        const PostResult reply = Post(plan.port, request.path, request.body);
        if (reply.answered) {
            const auto micros =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            run.result.latencyMicros.push_back(static_cast<std::uint32_t>(micros.count()));
        }
        Tally(reply, earned, point, tally, run);
    }
}

void Merge(LoadResult& into, const LoadResult& from) {
    into.ok += from.ok;
    into.refused += from.refused;
    into.otherStatus += from.otherStatus;
    into.unanswered += from.unanswered;
    for (std::size_t i = 0; i < into.tallies.size(); ++i) {
        PlayerTally& a = into.tallies[i];
        const PlayerTally& b = from.tallies[i];
        a.confirmedCoins += b.confirmedCoins;
        a.unconfirmedCoins += b.unconfirmedCoins;
        a.confirmedBestPoint = std::max(a.confirmedBestPoint, b.confirmedBestPoint);
        a.sentBestPoint = std::max(a.sentBestPoint, b.sentBestPoint);
    }
    into.latencyMicros.insert(into.latencyMicros.end(), from.latencyMicros.begin(),
                              from.latencyMicros.end());
}

}  // namespace

double LoadResult::requestsPerSecond() const {
    const long long answered = ok + refused + otherStatus;
    return seconds > 0 ? static_cast<double>(answered) / seconds : 0;
}

double LoadResult::percentileMs(double fraction) const {
    if (latencyMicros.empty()) return 0;
    const auto last = static_cast<double>(latencyMicros.size() - 1);
    const auto at = static_cast<std::size_t>(std::clamp(fraction, 0.0, 1.0) * last);
    return latencyMicros[at] / 1000.0;
}

LoadResult RunLoad(const LoadPlan& plan) {
    LoadResult total;
    if (plan.players.empty() || plan.clients < 1) return total;
    total.tallies.resize(plan.players.size());
    std::vector<ClientRun> runs(static_cast<std::size_t>(plan.clients));
    for (ClientRun& run : runs) run.result.tallies.resize(plan.players.size());
    for (int i = 0; i < plan.clients; ++i) {
        const Player& player = plan.players[static_cast<std::size_t>(i) % plan.players.size()];
        const std::optional<StoredState> stored = ReadStored(plan.port, player, plan.gameCode);
        runs[static_cast<std::size_t>(i)].lastBalance = stored ? stored->coins : 0;
    }
    // Every client starts at once, so the first requests arrive together as a real burst would.
    std::barrier start(plan.clients + 1);
    Clock::time_point begin;
    std::vector<std::thread> threads;
    for (int i = 0; i < plan.clients; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            RunClient(plan, i, begin + plan.duration, runs[static_cast<std::size_t>(i)]);
        });
    }
    begin = Clock::now();
    start.arrive_and_wait();
    for (std::thread& t : threads) t.join();
    total.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    for (const ClientRun& run : runs) Merge(total, run.result);
    std::sort(total.latencyMicros.begin(), total.latencyMicros.end());
    return total;
}

std::optional<StoredState> ReadStored(int port, const Player& player, int gameCode) {
    const wire::ServerRequest items = wire::ItemDownloadRequest(player.nickname);
    const PostResult account = Post(port, items.path, items.body);
    if (!account.answered || account.status != 200) return std::nullopt;
    const std::optional<int> coins = wire::ParseAccountReply(account.body).gameMoney;
    if (!coins) return std::nullopt;
    const wire::ServerRequest data = wire::GameDataRequest(player.nickname);
    const PostResult records = Post(port, data.path, data.body);
    if (!records.answered || records.status != 200) return std::nullopt;
    const wire::GameDataReply parsed = wire::ParseGameDataReply(records.body);
    const std::optional<int> point = parsed.point[static_cast<std::size_t>(gameCode - 1)];
    return StoredState{*coins, point.value_or(-1)};
}

bool CreatePlayer(int port, const Player& player) {
    const wire::ServerRequest request =
        wire::AccountRequest(true, player.nickname, player.password, 0);
    const PostResult reply = Post(port, request.path, request.body);
    if (!reply.answered || reply.status != 200) return false;
    const wire::LoginCode code = wire::ParseAccountReply(reply.body).code;
    return code == wire::LoginCode::Created || code == wire::LoginCode::LoggedIn;
}

}  // namespace server_load
