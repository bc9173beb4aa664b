#pragma once
// Which request goes where: the game's endpoint paths to the game service, the "/test/" paths
// (when configured) to the transport tests' helpers, everything else refused with a log line.

#include "HttpFrontend.h"

namespace server {

class GameService;
struct ServerConfig;
namespace site {
class Site;
}

/// `service`, `config` and `site` (when given: the web site's GET and HEAD paths) must outlive
/// the handler.
HttpHandler MakeRequestHandler(GameService& service, const ServerConfig& config,
                               site::Site* site = nullptr);

}  // namespace server
