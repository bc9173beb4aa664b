#pragma once
// Test-listing form of the byte strings the wire tests feed in: raw control bytes and non-ASCII
// would garble a test name or a failure message.

#include <string>

namespace testsupport {

/// Printable ASCII as is, every other byte (and the backslash) as \xNN.
inline std::string Visible(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x21 && c < 0x7F && c != '\\') {
            out += ch;
        } else {
            out += {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        }
    }
    return out;
}

}  // namespace testsupport
