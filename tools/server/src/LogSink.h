#pragma once

#include <functional>
#include <string>

namespace server {

/// Receives one line per refused or notable request; never passwords, signatures or keys.
using LogSink = std::function<void(const std::string& line)>;

}  // namespace server
