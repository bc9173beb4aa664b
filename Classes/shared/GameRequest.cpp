/*
 * Copies a ServerRequest into an HTTP request and hands it to the shared client.
 */
#include "shared/GameRequest.h"

#include "shared/GameConfig.h"

void SendGameRequest(const wire::ServerRequest& request, std::shared_ptr<void> target,
                     std::function<void(eng::HttpResponse&)> onComplete) {
    auto http = std::make_shared<eng::HttpRequest>();
    // Joined as they stand: the default address has no trailing slash, so the path must bring it.
    http->url = gameConfig().serverBaseUrl + request.path;
    http->tag = request.tag;
    http->setBody(request.body);
    http->target = std::move(target);
    http->onComplete = std::move(onComplete);
    eng::HttpClient::shared().send(std::move(http));
}
