/*
 * Finds a request's client address by comparing addresses as 16 raw bytes. ParseAddress brings
 * both families into that form, so the one prefix comparison in Contains serves IPv4 and IPv6
 * alike. ForwardedClient splits the header values into entries and walks them from the last to the
 * first, rewriting each in canonical text before testing it against the trusted ranges. The
 * functions keep no state between calls.
 */
#include "TrustedProxies.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace server {

namespace {

std::optional<std::array<std::uint8_t, 16>> ParseAddress(const std::string& text, bool& v4) {
    std::array<std::uint8_t, 16> bytes{};
    in_addr a4{};
    if (inet_pton(AF_INET, text.c_str(), &a4) == 1) {
        bytes[10] = bytes[11] = 0xFF;
        std::memcpy(&bytes[12], &a4, 4);
        v4 = true;
        return bytes;
    }
    in6_addr a6{};
    if (inet_pton(AF_INET6, text.c_str(), &a6) == 1) {
        std::memcpy(bytes.data(), &a6, 16);
        v4 = false;
        return bytes;
    }
    return std::nullopt;
}

bool Contains(const AddressRange& range, const std::array<std::uint8_t, 16>& address) {
    int bits = range.prefixBits;
    for (std::size_t i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
        // A prefix of 12 compares the first byte whole, then has 4 bits left: 0xFF << 4, cut to a
        // byte, is 0xF0, so only the upper half of the second byte counts. A prefix of 0 skips the
        // loop and matches every address.
        const int mask = bits >= 8 ? 0xFF : (0xFF << (8 - bits)) & 0xFF;
        if ((range.bytes[i] & mask) != (address[i] & mask)) return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// One entry as proxies write it: a bare address, "[v6]" or "[v6]:port", or "v4:port".
std::optional<std::string> CanonicalEntry(std::string_view entry) {
    entry = Trim(entry);
    if (!entry.empty() && entry.front() == '[') {
        const std::size_t close = entry.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // Whatever follows the bracket is dropped unread, so "[::1]:8080" gives "::1".
        entry = entry.substr(1, close - 1);
    } else if (std::count(entry.begin(), entry.end(), ':') == 1) {
        // Exactly one colon means "v4:port". An IPv6 address has at least two, so a bare one is
        // left whole.
        entry = entry.substr(0, entry.find(':'));
    }
    bool v4 = false;
    const auto bytes = ParseAddress(std::string(entry), v4);
    if (!bytes) return std::nullopt;
    char text[INET6_ADDRSTRLEN] = {};
    if (v4 || (bytes->at(10) == 0xFF && bytes->at(11) == 0xFF &&
               std::all_of(bytes->begin(), bytes->begin() + 10, [](auto b) { return b == 0; }))) {
        inet_ntop(AF_INET, bytes->data() + 12, text, sizeof text);
    } else {
        inet_ntop(AF_INET6, bytes->data(), text, sizeof text);
    }
    return std::string(text);
}

// Every entry of the headers, left to right.
std::vector<std::string_view> Entries(const std::vector<std::string>& headers) {
    // The views point into `headers`, which must outlive them. An empty header or a trailing comma
    // yields an empty entry, which later fails to parse.
    std::vector<std::string_view> entries;
    for (const std::string& header : headers) {
        std::string_view rest = header;
        for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
            entries.push_back(rest.substr(0, comma));
            rest.remove_prefix(comma + 1);
        }
        entries.push_back(rest);
    }
    return entries;
}

}  // namespace

std::optional<AddressRange> ParseAddressRange(std::string_view text) {
    const std::size_t slash = text.find('/');
    bool v4 = false;
    const auto bytes = ParseAddress(std::string(text.substr(0, slash)), v4);
    if (!bytes) return std::nullopt;
    AddressRange range{*bytes, 128};
    if (slash == std::string_view::npos) return range;
    const std::string_view bits = text.substr(slash + 1);
    int prefix = -1;
    const auto [end, ec] = std::from_chars(bits.data(), bits.data() + bits.size(), prefix);
    const int most = v4 ? 32 : 128;
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "8x"; it also accepts a minus sign, hence the test for a negative prefix.
    if (ec != std::errc() || end != bits.data() + bits.size() || prefix < 0 || prefix > most) {
        return std::nullopt;
    }
    range.prefixBits = v4 ? 96 + prefix : prefix;
    return range;
}

bool InAnyRange(const std::vector<AddressRange>& ranges, std::string_view address) {
    bool v4 = false;
    const auto bytes = ParseAddress(std::string(address), v4);
    // An unreadable address lies in no range and so counts as untrusted.
    if (!bytes) return false;
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const AddressRange& r) { return Contains(r, *bytes); });
}

std::string ForwardedClient(const std::string& peer, const std::vector<std::string>& forwardedFor,
                            const std::vector<AddressRange>& trusted) {
    if (forwardedFor.empty() || !InAnyRange(trusted, peer)) return peer;
    const std::vector<std::string_view> entries = Entries(forwardedFor);
    std::string client = peer;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::optional<std::string> address = CanonicalEntry(*entry);
        // A trusted proxy wrote this entry; unreadable, it names no one, so the proxy that
        // handed it over is the last address known for certain.
        if (!address) return client;
        client = *address;
        if (!InAnyRange(trusted, client)) return client;
    }
    // Every entry was a trusted proxy, so the leftmost one is the answer.
    return client;
}

}  // namespace server
