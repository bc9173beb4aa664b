#pragma once
// The game server's behaviour, apart from HTTP: one request path and body in, one status and
// reply text out. Kept free of the HTTP library so tests and the fuzzer can drive it directly.

#include <functional>
#include <string>
#include <string_view>

#include "AccountStore.h"
#include "CredentialCache.h"
#include "FormParser.h"
#include "LogSink.h"
#include "LoginAddresses.h"
#include "LoginThrottle.h"
#include "PasswordHash.h"
#include "ServerConfig.h"
#include "shared/ServerRequest.h"

namespace server {

struct Reply {
    int status = 200;
    std::string body;
};

class GameService {
  public:
    /// `config` and `store` must outlive the service. Safe to call handle() from many threads.
    GameService(const ServerConfig& config, AccountStore& store, LogSink log);

    /// Answers one POST to `path` with form body `body` from the client at `clientAddress`.
    Reply handle(std::string_view path, std::string_view body, const std::string& clientAddress);

  private:
    struct Request;
    using Handler = Reply (GameService::*)(const Request&);

    Reply notice(const Request& r);
    Reply account(const Request& r);
    Reply gameData(const Request& r);
    Reply itemDownload(const Request& r);
    Reply itemUpload(const Request& r);
    Reply gameover(const Request& r);
    Reply itemContinue(const Request& r);
    Reply purchase(const Request& r);

    Reply refuse(const Request& r, int status, const std::string& why);
    Reply accountFragment(const std::string& nickname);
    /// Throttled: false without hashing while the nickname or address must wait.
    bool passwordMatches(const Request& r, const std::string& nickname,
                         const std::string& password);
    static Handler HandlerOf(wire::Endpoint endpoint);

    const ServerConfig& config_;
    AccountStore& store_;
    LogSink log_;
    PasswordHasher hasher_;
    LoginThrottle throttle_;
    LoginAddresses loginAddresses_;
    CredentialCache credentials_;
};

/// Letters and digits, 1 to 10 of them.
bool IsValidNickname(std::string_view nickname);

}  // namespace server
