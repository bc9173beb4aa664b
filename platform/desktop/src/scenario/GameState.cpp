#include "desktop/scenario/GameState.h"

#include <cstring>

#include "RecordingPlatformServices.h"
#include "eng/AudioEngine.h"
#include "eng/Platform.h"
#include "shared/Globals.h"

namespace desktop::scenario {

using nlohmann::json;

namespace {

template <std::size_t N>
json array(const int (&values)[N]) {
    return json(std::vector<int>(values, values + N));
}

}  // namespace

json collectGlobals() {
    return {
        {"g_fMainScale", g_fMainScale},
        {"g_NationCode", g_NationCode},
        {"g_GameVersion", g_GameVersion},
        // The buffer is the server's text: never read past it, terminated or not.
        {"g_strNotice", std::string(g_strNotice, strnlen(g_strNotice, kNoticeCapacity))},
        {"g_iGameMoney", g_iGameMoney},
        {"g_Itemcount", array(g_Itemcount)},
        {"g_GamePoint", array(g_GamePoint)},
        {"g_GameRound", array(g_GameRound)},
        {"g_bLogIn", g_bLogIn},
        {"g_bInternetOn", g_bInternetOn},
        {"g_iStartRound", g_iStartRound},
        {"g_iStartPoint", g_iStartPoint},
        {"g_iGameViewAccess", g_iGameViewAccess},
        {"g_OpenMessageboxCount", g_OpenMessageboxCount},
        {"g_iBuyState", g_iBuyState},
        {"g_iSelectPurchaseIndex", g_iSelectPurchaseIndex},
        {"stringPurchaseData", stringPurchaseData},
        {"stringDataSignature", stringDataSignature},
    };
}

SectionCollector platformCollector(const RecordingPlatformServices& services) {
    struct Seen {
        std::size_t calls = 0;
        std::size_t urls = 0;
    };
    auto seen = std::make_shared<Seen>();
    return [&services, seen] {
        json calls = json::array();
        const auto& recorded = services.calls();
        // A clear() by someone else restarts the record; start over with it.
        if (seen->calls > recorded.size()) seen->calls = 0;
        for (; seen->calls < recorded.size(); ++seen->calls) calls.push_back(recorded[seen->calls]);
        const auto urls = eng::platform::openedURLs();
        if (seen->urls > urls.size()) seen->urls = 0;
        for (; seen->urls < urls.size(); ++seen->urls)
            calls.push_back("openURL " + urls[seen->urls]);
        return calls;
    };
}

SectionCollector audioCollector() {
    auto sequence = std::make_shared<std::size_t>(0);
    return [sequence]() -> json {
        const eng::RecordingAudioBackend* recording = eng::AudioEngine::shared().recording();
        if (!recording) return nullptr;
        json calls = json::array();
        for (auto& call : recording->callsSince(*sequence)) calls.push_back(std::move(call));
        return calls;
    };
}

}  // namespace desktop::scenario
