/*
 * Keeps one program-wide factory in a function-local static and asks it first for the return
 * scene, falling back to GameView's.
 */
#include "framework/LobbyReturn.h"

#include "GameView.h"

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
    return GameView::scene();
}
