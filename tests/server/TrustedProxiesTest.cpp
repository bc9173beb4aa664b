// Which address a request is counted against behind load balancers: X-Forwarded-For is believed
// only from configured proxies, and only as far left as the chain of trusted proxies reaches, so
// no client can choose the address its guesses and item uploads are counted against.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrustedProxies.h"

namespace {

using server::AddressRange;
using server::ForwardedClient;
using server::ParseAddressRange;

// A text that does not parse fails the calling test but is left out of the result, so the loop
// carries on and an empty optional is never dereferenced.
std::vector<AddressRange> Ranges(const std::vector<std::string>& texts) {
    std::vector<AddressRange> ranges;
    for (const std::string& t : texts) {
        const auto range = ParseAddressRange(t);
        EXPECT_TRUE(range) << t;
        if (range) ranges.push_back(*range);
    }
    return ranges;
}

TEST(TrustedProxiesTest, RangesMatchTheirPrefixOnly) {
    struct Case {
        const char* range;
        const char* address;
        bool inside;
    };
    const Case cases[] = {
        {"10.0.0.0/8", "10.200.3.4", true},
        {"10.0.0.0/8", "11.0.0.1", false},
        {"192.168.1.7", "192.168.1.7", true},
        {"192.168.1.7", "192.168.1.8", false},
        {"172.16.0.0/12", "172.31.255.255", true},
        {"172.16.0.0/12", "172.32.0.0", false},
        {"0.0.0.0/0", "8.8.8.8", true},
        {"0.0.0.0/0", "2001:db8::1", false},
        {"fd00::/8", "fd12:3456::1", true},
        {"fd00::/8", "fe80::1", false},
        {"::1", "::1", true},
        {"127.0.0.1", "::ffff:127.0.0.1", true},
        {"10.0.0.0/8", "not an address", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(server::InAnyRange(Ranges({c.range}), c.address), c.inside)
            << c.range << " " << c.address;
    }
}

// The prefix length ends at 32 for IPv4 and 128 for IPv6, a slash needs a number after it, and the
// whole text must be used up: a host name, a missing octet or a trailing space is refused.
TEST(TrustedProxiesTest, MalformedRangesAreRefused) {
    for (const char* text : {"", "10.0.0.0/33", "::/129", "10.0.0.0/", "10.0.0.0/-1", "10.0.0/8",
                             "example.org", "10.0.0.0/8x", "1.2.3.4 "}) {
        EXPECT_FALSE(ParseAddressRange(text)) << "'" << text << "'";
    }
}

TEST(TrustedProxiesTest, TheClientIsTheFirstUntrustedAddressFromTheRight) {
    const auto trusted = Ranges({"10.0.0.0/8", "2001:db8:1::/48"});
    struct Case {
        const char* peer;
        std::vector<std::string> headers;
        const char* client;
        const char* why;
    };
    const Case cases[] = {
        {"203.0.113.5", {"198.51.100.1"}, "203.0.113.5", "an untrusted peer's header is ignored"},
        {"10.0.0.2", {}, "10.0.0.2", "a proxy's own request"},
        {"10.0.0.2", {"198.51.100.1"}, "198.51.100.1", "one proxy"},
        {"10.0.0.2", {"198.51.100.1, 10.0.0.3"}, "198.51.100.1", "two proxies"},
        {"10.0.0.2",
         {"1.1.1.1, 198.51.100.1"},
         "198.51.100.1",
         "what the client wrote itself is never believed"},
        {"10.0.0.2", {"1.1.1.1", "198.51.100.1"}, "198.51.100.1", "two headers are one list"},
        {"10.0.0.2", {"10.0.0.9, 10.0.0.8"}, "10.0.0.9", "only proxies: the farthest"},
        {"10.0.0.2", {"198.51.100.1:4711"}, "198.51.100.1", "an IPv4 entry with a port"},
        {"10.0.0.2", {"[2001:db8:9::7]:443"}, "2001:db8:9::7", "a bracketed IPv6 entry"},
        {"10.0.0.2", {" 2001:DB8:9:0::7 "}, "2001:db8:9::7", "IPv6 in canonical form"},
        {"10.0.0.2", {"::ffff:198.51.100.1"}, "198.51.100.1", "IPv4-mapped as IPv4"},
        {"2001:db8:1::5", {"198.51.100.1"}, "198.51.100.1", "an IPv6 proxy"},
        {"10.0.0.2",
         {"198.51.100.1, garbage"},
         "10.0.0.2",
         "an unreadable entry: the proxy that handed it over"},
        {"10.0.0.2", {"garbage, 10.0.0.3"}, "10.0.0.3", "unreadable past a second proxy"},
        {"10.0.0.2", {""}, "10.0.0.2", "an empty header"},
    };
    for (const Case& c : cases) {
        // The result is compared as text, so the spelling counts: 2001:DB8:9:0::7 has to come back
        // as 2001:db8:9::7, and a port or brackets must be gone.
        EXPECT_EQ(ForwardedClient(c.peer, c.headers, trusted), c.client) << c.why;
    }
}

// With no ranges the walk cannot leave the peer, even when the peer has a private address.
TEST(TrustedProxiesTest, WithoutTrustedProxiesThePeerIsTheClient) {
    EXPECT_EQ(ForwardedClient("10.0.0.2", {"198.51.100.1"}, {}), "10.0.0.2");
}

}  // namespace
