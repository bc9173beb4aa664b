#pragma once
// Which address a request came from when the server stands behind load balancers. The peer of
// the connection is the client unless it is one of the configured proxies; only then is
// X-Forwarded-For read, from its right end (the entry the nearest proxy added) leftwards, past
// every trusted proxy, to the first address that is not one. Entries further left were written
// by the client itself and are never believed, so no client can pick the address its password
// guesses and item uploads are counted against.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// An IPv4 or IPv6 address with a prefix length; IPv4 is kept as IPv4-mapped IPv6.
struct AddressRange {
    std::array<std::uint8_t, 16> bytes{};
    int prefixBits = 128;
};

/// "10.0.0.0/8", "192.168.1.7", "fd00::/8", "::1"; nullopt for anything else.
std::optional<AddressRange> ParseAddressRange(std::string_view text);

/// Whether the numeric `address` lies in one of `ranges`.
bool InAnyRange(const std::vector<AddressRange>& ranges, std::string_view address);

/// The client's address: `peer` itself unless it is trusted, else read from the X-Forwarded-For
/// values (each header's value, in arrival order) as described above. Addresses come back in
/// the same canonical text as `peer` ("1.2.3.4", "2001:db8::1").
std::string ForwardedClient(const std::string& peer, const std::vector<std::string>& forwardedFor,
                            const std::vector<AddressRange>& trusted);

}  // namespace server
