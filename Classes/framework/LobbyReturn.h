#pragma once
// Where an event's back button leads. The lobby scene is built by the host's factory; until a
// host installs one, leaving an event starts a fresh scene of the same event, which is where the
// scenario runner began.

#include <functional>
#include <memory>

#include "eng/Scene.h"

/// Builds the scene an event returns to; `eventCode` is the event being left.
using LobbySceneFactory = std::function<std::shared_ptr<eng::Scene>(int eventCode)>;

/// Installs `factory`; an empty one restores the default (a fresh scene of the same event).
void SetLobbySceneFactory(LobbySceneFactory factory);
/// The scene to return to from event `eventCode`; null when none can be built.
[[nodiscard]] std::shared_ptr<eng::Scene> MakeLobbyScene(int eventCode);
