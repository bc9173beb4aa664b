#pragma once
// Form-value encoding for request bodies. Only the unreserved bytes travel as themselves, so no
// value can close its field or open another one.

#include <string>
#include <string_view>

namespace wire {

/// Letters, digits, '-', '_', '.' and '~' unchanged; every other byte as "%XX" (upper-case hex).
std::string PercentEncode(std::string_view value);

}  // namespace wire
