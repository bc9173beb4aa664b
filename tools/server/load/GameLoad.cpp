/*
 * Puts game servers under load from many client threads at once and measures how they answer.
 * RunLoad prepares one ClientRun per client, releases the threads together through a barrier, and
 * joins them before merging their results into one LoadResult. Each thread loops over choosing a
 * step, posting it, timing it and tallying the reply, and writes only to its own ClientRun, so the
 * loop takes no locks. ReadStored and CreatePlayer talk to a server outside that loop, to read a
 * player's stored state and to set up an account.
 */
#include "GameLoad.h"

#include <algorithm>
#include <barrier>
#include <thread>

#include "LoadClient.h"
#include "LoadSteps.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"

namespace server_load {

namespace {

using Clock = std::chrono::steady_clock;
using detail::ClientRun;

// The result has at least one port, which the modulo in RunClient and the front() in RunLoad
// depend on.
std::vector<int> PortsOf(const LoadPlan& plan) {
    return plan.ports.empty() ? std::vector<int>{plan.port} : plan.ports;
}

void RunClient(const LoadPlan& plan, int index, Clock::time_point end, ClientRun& run) {
    const std::vector<int> ports = PortsOf(plan);
    // Clients share players when there are more clients than players: with 4 players, client 5
    // plays as player 1. RunLoad has already ruled out an empty player list.
    const std::size_t playerIndex = static_cast<std::size_t>(index) % plan.players.size();
    const Player& player = plan.players[playerIndex];
    PlayerTally& tally = run.result.tallies[playerIndex];
    // A fixed seed per client gives each its own random sequence that repeats from run to run;
    // client 2 gets 15839.
    run.random.seed(static_cast<unsigned>(index) * 7919u + 1u);
    run.nextUpload = static_cast<std::size_t>(index);
    for (int sent = 0;; ++sent) {
        // A positive request count replaces the time limit altogether. The limit is checked only
        // between requests, so one begun just before the end still completes and counts.
        if (plan.requestsPerClient > 0 ? sent >= plan.requestsPerClient : Clock::now() >= end) {
            break;
        }
        const detail::Step step = detail::NextStep(plan, player, index, run);
        // Each request to the next instance, the way a balancer spreads one player's requests.
        const int port = ports[static_cast<std::size_t>(index + sent) % ports.size()];
        // Timing starts after the step is built, so the figure covers the post alone. Unanswered
        // requests add no latency but are still tallied.
        const Clock::time_point start = Clock::now();
        const PostResult reply = Post(port, step.request.path, step.request.body);
        if (reply.answered) {
            const auto micros =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            run.result.latencyMicros.push_back(static_cast<std::uint32_t>(micros.count()));
        }
        detail::TallyStep(plan, step, reply, tally, run);
    }
}

// Coins and counters add up, while best points take the maximum: clients with 30 and 50 give 80
// coins but a best of 50. Both results must have tallies and uploads of equal length, which
// RunLoad arranges by sizing them from the plan.
void Merge(LoadResult& into, const LoadResult& from) {
    into.ok += from.ok;
    into.refused += from.refused;
    into.otherStatus += from.otherStatus;
    into.unanswered += from.unanswered;
    into.gameovers += from.gameovers;
    for (std::size_t i = 0; i < into.tallies.size(); ++i) {
        PlayerTally& a = into.tallies[i];
        const PlayerTally& b = from.tallies[i];
        a.confirmedCoins += b.confirmedCoins;
        a.unconfirmedCoins += b.unconfirmedCoins;
        a.confirmedBestPoint = std::max(a.confirmedBestPoint, b.confirmedBestPoint);
        a.sentBestPoint = std::max(a.sentBestPoint, b.sentBestPoint);
    }
    for (std::size_t i = 0; i < into.uploads.size(); ++i) {
        UploadTally& a = into.uploads[i];
        const UploadTally& b = from.uploads[i];
        a.sent.insert(a.sent.end(), b.sent.begin(), b.sent.end());
        a.applied += b.applied;
        a.ignored += b.ignored;
    }
    into.orders.credited += from.orders.credited;
    into.orders.resends += from.orders.resends;
    into.orders.resendsRefused += from.orders.resendsRefused;
    into.orders.creditedTwice += from.orders.creditedTwice;
    into.latencyMicros.insert(into.latencyMicros.end(), from.latencyMicros.begin(),
                              from.latencyMicros.end());
}

}  // namespace

double LoadResult::requestsPerSecond() const {
    // Unanswered requests are left out, so the rate shows replies received rather than requests
    // tried.
    const long long answered = ok + refused + otherStatus + orders.resendsRefused;
    return seconds > 0 ? static_cast<double>(answered) / seconds : 0;
}

// Needs latencyMicros in ascending order, as RunLoad leaves it. With 200 samples and a fraction of
// 0.95 the position is 0.95 * 199 = 189.05, cut down to index 189.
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
    total.uploads.resize(plan.uploadPlayers.size());
    // Sized once before any thread starts, so the references handed to the threads stay valid.
    std::vector<ClientRun> runs(static_cast<std::size_t>(plan.clients));
    for (int i = 0; i < plan.clients; ++i) {
        ClientRun& run = runs[static_cast<std::size_t>(i)];
        run.result.tallies.resize(plan.players.size());
        run.result.uploads.resize(plan.uploadPlayers.size());
        const Player& player = plan.players[static_cast<std::size_t>(i) % plan.players.size()];
        // The starting balance is read before the load begins, as later requests may change it. If
        // it can't be read, the client starts from 0.
        const std::optional<StoredState> stored =
            ReadStored(PortsOf(plan).front(), player, plan.gameCode);
        run.lastBalance = stored ? stored->coins : 0;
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
    // Set before this thread arrives at the barrier, the last arrival it waits for. No client can
    // pass and read begin earlier, so they all compute the same end time.
    begin = Clock::now();
    start.arrive_and_wait();
    // Joining comes before the clock is read and the runs are merged: the time then includes the
    // slowest client, and no thread is still writing its results.
    for (std::thread& t : threads) t.join();
    total.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    for (const ClientRun& run : runs) Merge(total, run.result);
    std::sort(total.latencyMicros.begin(), total.latencyMicros.end());
    return total;
}

// Makes two requests, one for money and items and one for points. Either one failing, or a reply
// without money, gives no state at all rather than a half-filled one.
std::optional<StoredState> ReadStored(int port, const Player& player, int gameCode) {
    const wire::ServerRequest items = wire::ItemDownloadRequest(player.nickname);
    const PostResult account = Post(port, items.path, items.body);
    if (!account.answered || account.status != 200) return std::nullopt;
    const wire::AccountReply parsed = wire::ParseAccountReply(account.body);
    if (!parsed.gameMoney) return std::nullopt;
    StoredState state;
    state.coins = *parsed.gameMoney;
    for (int i = 0; i < kLoadItems; ++i) state.items[i] = parsed.items[i].value_or(0);
    const wire::ServerRequest data = wire::GameDataRequest(player.nickname);
    const PostResult records = Post(port, data.path, data.body);
    if (!records.answered || records.status != 200) return std::nullopt;
    const wire::GameDataReply points = wire::ParseGameDataReply(records.body);
    // Game codes count from 1, so code 3 reads index 2. A missing record becomes -1, which keeps
    // it apart from a real score of 0.
    state.bestPoint = points.point[static_cast<std::size_t>(gameCode - 1)].value_or(-1);
    return state;
}

bool CreatePlayer(int port, const Player& player) {
    const wire::ServerRequest request =
        wire::AccountRequest(true, player.nickname, player.password, 0);
    const PostResult reply = Post(port, request.path, request.body);
    if (!reply.answered || reply.status != 200) return false;
    const wire::LoginCode code = wire::ParseAccountReply(reply.body).code;
    // An account that already exists and accepts the login counts as success too, so the call can
    // be repeated for the same player.
    return code == wire::LoginCode::Created || code == wire::LoginCode::LoggedIn;
}

}  // namespace server_load
