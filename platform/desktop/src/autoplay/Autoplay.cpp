#include "desktop/autoplay/Autoplay.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "../scenario/GameHooks.h"
#include "Boxes.h"
#include "GameWatch.h"
#include "desktop/GameStart.h"
#include "desktop/autoplay/EventBot.h"
#include "desktop/autoplay/Items.h"
#include "desktop/scenario/HttpRecorder.h"
#include "desktop/scenario/Runner.h"
#include "eng/CurlTransport.h"
#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/Settings.h"

namespace desktop::autoplay {
namespace {

// Runs a bot's lines; false with the reason in `error` at the first that cannot be run.
bool runLines(scenario::Runner& runner, const Lines& lines, std::string& error) {
    for (const auto& line : lines) {
        const scenario::ParsedLine parsed = scenario::parseLine(line.dump());
        error = parsed.error;
        if (!parsed.ok() || !runner.execute(parsed.command, error)) {
            if (error.empty()) error = "the line could not be carried out";
            error += " (" + line.dump() + ")";
            return false;
        }
    }
    return true;
}

// One look's touches outside the aiming: the boxes answered, the menu's shopping and start, an
// in-play card touched. False when the look is the bot's own; `over` once the game has ended.
bool runShared(scenario::Runner& runner, EventBot& bot, GameWatch& watch, MenuShop& shop,
               const Dump& dump, std::optional<std::string>& over, std::string& error) {
    if (auto answer = answerBoxes(dump)) {
        if (!runLines(runner, bot.release(), error)) return true;
        if (answer->continueOffered) over = watch.offerAnswered(dump, answer->continueTaken);
        runLines(runner, answer->lines, error);
        return true;
    }
    if (auto touches = shop.step(dump)) {
        watch.itemsBought(shop.bought());
        runLines(runner, *touches, error);
        return true;
    }
    if (const auto card = itemToUse(bot, dump)) {
        if (!runLines(runner, bot.release(), error)) return true;
        watch.itemUsed(card->kind);
        runLines(runner, tapAt(card->x, card->y), error);
        return true;
    }
    return false;
}

// One game, from the first look to the reason it ended.
std::string playGame(scenario::Runner& runner, EventBot& bot, GameWatch& watch, std::ostream& err) {
    std::string error;
    MenuShop shop(bot.itemStock());
    while (!eng::Director::shared().hasEnded()) {
        const Dump dump = runner.dumpState();
        if (auto over = watch.look(dump)) return *over;
        std::optional<std::string> over;
        if (!runShared(runner, bot, watch, shop, dump, over, error) &&
            !runLines(runner, bot.play(dump), error))
            break;
        if (over) return *over;
        if (!error.empty()) break;
    }
    err << "autoplay: " << (error.empty() ? "the game ended" : error) << '\n';
    return "stalled";
}

GameReport playOne(const scenario::HeadlessOptions& base, int game, std::ostream& err) {
    scenario::HeadlessOptions options = base;
    options.seed = base.seed.value_or(1) + game;
    // A stage game starts from the pre-game menu, where the bot shops and presses start; a
    // ranking game starts at once, since a player new to the event has it locked.
    const bool ranking = base.startMode == 2;
    options.startMode = ranking ? 2 : 0;
    GameReport report;
    report.mode = ranking ? "ranking" : "stage";
    report.event = options.event;
    report.seed = *options.seed;
    report.career = base.career;
    // A game starts from nothing saved (the coins a player starts with, no items, no records)
    // unless it follows the career's earlier games, kept in the same store.
    if (!base.career || game == 0) eng::Settings::shared().close();
    if (!prepareGame(options, err)) {
        report.reason = "stalled";
        return report;
    }
    auto recorder = std::make_shared<scenario::HttpRecorder>();
    eng::HttpClient::shared().setTransport(
        std::make_unique<scenario::RecordingTransport>(eng::makeCurlTransport(), recorder));
    scenario::RunnerSettings settings;
    settings.dt = options.dt;
    GameWatch watch(options.untilRound, ranking);
    {
        std::ostringstream quiet;
        scenario::Runner runner(settings, scenario::makeGameHooks(options, recorder), quiet, err);
        auto bot = makeEventBot(options.event);
        report.reason = runner.start() ? playGame(runner, *bot, watch, err) : "stalled";
    }
    shutdownGame();
    eng::HttpClient::shared().setTransport(nullptr);
    return watch.report(report);
}

}  // namespace

nlohmann::ordered_json toJson(const GameReport& report) {
    nlohmann::ordered_json seconds = nlohmann::ordered_json::array();
    for (const double s : report.roundSeconds) seconds.push_back(std::round(s * 100) / 100);
    return {{"event", report.event},
            {"seed", report.seed},
            {"mode", report.mode},
            {"round", report.round},
            {"points", report.points},
            {"coins", report.coins},
            {"seconds", std::round(report.seconds * 100) / 100},
            {"reason", report.reason},
            {"continues", report.continues},
            {"round_seconds", seconds},
            {"round_points", report.roundPoints},
            {"career", report.career},
            {"purse", report.purse},
            {"items_bought", report.itemsBought},
            {"items_used", report.itemsUsed}};
}

int runAutoplay(const scenario::HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    if (options.event < 1 || options.event > 6) {
        err << "--autoplay needs --event N (1-6)\n";
        return scenario::kExitUsage;
    }
    if (!options.scenario.empty()) {
        err << "--autoplay plays by itself: leave out --scenario\n";
        return scenario::kExitUsage;
    }
    if (options.windowSize.width != 1280 || options.windowSize.height != 720) {
        // The bots read the layout at its design size.
        err << "--autoplay plays at 1280x720 only\n";
        return scenario::kExitUsage;
    }
    scenario::HeadlessOptions run = options;
    std::filesystem::path scratch;
    if (run.dataDir.empty()) {
        // Never the player's own folder: a bot's games are not theirs.
        scratch = std::filesystem::temp_directory_path() /
                  ("tumblewick-autoplay-" + std::to_string(::getpid()));
        run.dataDir = scratch.string();
    }
    for (int game = 0; game < run.games; ++game) {
        out << toJson(playOne(run, game, err)).dump() << '\n';
        out.flush();
    }
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return scenario::kExitOk;
}

}  // namespace desktop::autoplay
