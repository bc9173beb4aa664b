#pragma once
// Reading x-www-form-urlencoded request bodies. Strict on purpose: a body that could be read two
// ways (a repeated field, a broken escape) is refused rather than guessed at.

#include <map>
#include <string>
#include <string_view>

namespace server {

struct FormResult {
    bool ok = false;
    std::map<std::string, std::string, std::less<>> fields;  ///< decoded name -> decoded value
    std::string error;                                       ///< why the body was refused
};

/// Most fields any endpoint takes, with room to spare; more is refused before decoding.
inline constexpr std::size_t kMaxFormFields = 32;

/// Splits on '&' and the first '=' of each pair, then decodes "%XX" and '+' (a space). An empty
/// body has no fields. Refuses empty names, pairs without '=', bad escapes and repeated names.
FormResult ParseForm(std::string_view body);

/// Decodes one component; false on a '%' not followed by two hex digits.
bool PercentDecode(std::string_view text, std::string& out);

}  // namespace server
