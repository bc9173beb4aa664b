#pragma once
// Where an event's back button, its pause box's lobby button and the coin-shop hand-over lead: a
// new lobby. Tests may install a factory of their own to see the return without building one.

#include <functional>
#include <memory>

#include "eng/Scene.h"

/// Builds the scene an event returns to; `eventCode` is the event being left.
using LobbySceneFactory = std::function<std::shared_ptr<eng::Scene>(int eventCode)>;

/// Installs `factory`; an empty one restores the default (a new lobby).
void SetLobbySceneFactory(LobbySceneFactory factory);
/// The scene to return to from event `eventCode`; null when none can be built.
[[nodiscard]] std::shared_ptr<eng::Scene> MakeLobbyScene(int eventCode);
