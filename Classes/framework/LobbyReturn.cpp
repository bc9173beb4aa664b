#include "framework/LobbyReturn.h"

#include "framework/EventFactory.h"

namespace {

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
    return MakeEventScene(CreateEventLayer(eventCode));
}
