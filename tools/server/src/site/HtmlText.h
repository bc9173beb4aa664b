#pragma once
// Text put into the site's HTML. Nicknames are player input (and older stores took any bytes),
// so every value reaches a page through these, never pasted in as it is.

#include <string>
#include <string_view>

namespace server::site {

/// `text` with &, <, >, " and ' as character references: safe inside elements and quoted
/// attribute values alike.
std::string EscapeHtml(std::string_view text);

/// The address of a player's page, its nickname percent-encoded as one path segment.
std::string PlayerPath(std::string_view nickname);

}  // namespace server::site
