#pragma once
// Sending one of the game's requests to the configured server.

#include <functional>
#include <memory>

#include "eng/HttpClient.h"
#include "shared/ServerRequest.h"

/// Posts `request` under the configured server address. `target` (the sender) is kept alive until
/// `onComplete` has run, so a reply that arrives after its scene was left is still handled.
void SendGameRequest(const wire::ServerRequest& request, std::shared_ptr<void> target,
                     std::function<void(eng::HttpResponse&)> onComplete);
