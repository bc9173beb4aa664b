#include "framework/LobbyReturn.h"

#include "EventRegistry.h"
#include "shared/Globals.h"

namespace {

constexpr int kBuyStateToShop = 2;

LobbySceneFactory& Factory() {
    static LobbySceneFactory factory;
    return factory;
}

}  // namespace

void SetLobbySceneFactory(LobbySceneFactory factory) {
    Factory() = std::move(factory);
}

std::shared_ptr<eng::Scene> MakeLobbyScene(int eventCode) {
    if (Factory()) return Factory()(eventCode);
    // No lobby means no coin shop to take a hand-over; left set, the fresh event would read it
    // and leave again at once, every frame.
    if (g_iBuyState == kBuyStateToShop) g_iBuyState = 0;
    return MakeEventScene(CreateEventLayer(eventCode));
}
