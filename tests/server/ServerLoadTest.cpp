// The front end under hostile clients, all on loopback and bounded in count and time: silent and
// trickling connections must not starve a well-behaved client, the caps and the deadline must
// close what they promise, and no body framing may make the server buffer past its cap.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "HttpExchange.h"
#include "RawConnection.h"
#include "ServerProcess.h"
#include "shared/ServerRequest.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing_server::HttpExchange;
using testing_server::RawConnection;
using testing_server::ServerProcess;

// Opens raw connections that stay silent, send byte by byte, exceed the connection caps or flood
// the server with body data. Beside them a normal request shows whether the server still answers.
// What the server holds is measured from outside, through its open sockets and its peak memory
// under its process id. Each test starts its own server with the limits it needs, so limits and
// leftovers do not carry over. The body cap here must match the one the server applies.
constexpr std::size_t kBodyCap = 64 * 1024;

// Source address number `i` in 127.0.<a>.<b>, skipping 127.0.0.1 (the well-behaved client).
std::string PeerAddress(int i) {
    const int n = i + 2;
    return "127.0." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 2);
}

// Gives perPeer connections in a row the same source address. With 100 connections, first peer 20
// and 50 per peer, indexes 0 to 49 use peer 20 and the rest peer 21.
std::vector<RawConnection> Connect(int port, int count, int firstPeer, int perPeer) {
    std::vector<RawConnection> connections;
    for (int i = 0; i < count; ++i) {
        connections.emplace_back(port, PeerAddress(firstPeer + i / perPeer));
    }
    return connections;
}

int StillOpen(std::vector<RawConnection>& connections) {
    return static_cast<int>(std::count_if(connections.begin(), connections.end(),
                                          [](RawConnection& c) { return !c.closedByServer(); }));
}

// Takes a copy, so sorting leaves the caller's order alone. The index is rounded down: for 200
// values and 0.99 it is 197. The list must not be empty, because size() - 1 would wrap around.
double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// The length 8 is that of "nation=2" and must change with the body.
std::string NoticeRequest() {
    return "POST /Tesa2/notice.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: 8\r\n\r\nnation=2";
}

TEST(ServerLoadTest, SilentAndTricklingClientsDoNotStarveAWellBehavedOne) {
    // The test holds 1100 connections at once, more than the 1024 open files that many Linux
    // systems allow a process by default.
    testing_server::RaiseOpenFileLimit();
    // The deadline outlasts the test, so every hostile connection is still held while measured.
    ServerProcess server({}, R"({"requestDeadlineMs": 60000})");
    ASSERT_TRUE(server.running());
    // 20 addresses with 50 connections each. The trickling clients start at peer 20, so the two
    // groups share no address.
    std::vector<RawConnection> idle = Connect(server.port(), 1000, 0, 50);
    std::vector<RawConnection> trickling = Connect(server.port(), 100, 20, 50);
    ASSERT_EQ(std::count_if(idle.begin(), idle.end(), [](auto& c) { return c.connected(); }), 1000);
    std::atomic<bool> stop{false};
    // Sends one byte to each connection every 400 ms. The request has 128 bytes, so it would take
    // about 51 s to finish and is still incomplete during the measurement.
    std::thread trickle([&] {
        const std::string head = NoticeRequest();
        for (std::size_t at = 0; at < head.size() && !stop; ++at) {
            for (RawConnection& c : trickling) c.send(head.substr(at, 1));
            std::this_thread::sleep_for(milliseconds(400));
        }
    });
    eng::CurlTransportOptions generous;
    // A starved request fails after 5 s and is then missing from the served count, instead of
    // hanging the test.
    generous.totalTimeoutMs = 5000;
    HttpExchange http(generous);
    std::vector<double> latencies;
    int served = 0;
    const auto until = steady_clock::now() + std::chrono::seconds(3);
    // Makes at least 200 requests even on a slow machine, then goes on until 3 s have passed or
    // 1000 are done.
    for (int i = 0; i < 1000 && (i < 200 || steady_clock::now() < until); ++i) {
        const auto started = steady_clock::now();
        const eng::HttpResponse r =
            http.exchange(server.baseUrl() + "/Tesa2/notice.php", wire::NoticeRequest(2).body);
        latencies.push_back(
            std::chrono::duration<double, std::milli>(steady_clock::now() - started).count());
        served += r.succeeded && r.code == 200;
    }
    stop = true;
    // The thread uses the trickling connections, so it must have ended before they are checked
    // below.
    trickle.join();
    EXPECT_EQ(served, static_cast<int>(latencies.size())) << "every request served within 5 s";
    EXPECT_EQ(StillOpen(idle), 1000) << "the silent connections are held, not dropped";
    EXPECT_EQ(StillOpen(trickling), 100);
    const double p99 = Percentile(latencies, 0.99);
    // The latency is recorded and printed, but no limit is set on it.
    RecordProperty("p99_ms", std::to_string(p99));
    std::cout << "well-behaved client beside 1000 idle and 100 trickling connections: "
              << latencies.size() << " requests, p50 " << Percentile(latencies, 0.5) << " ms, p99 "
              << p99 << " ms, max " << Percentile(latencies, 1.0) << " ms\n";
}

TEST(ServerLoadTest, RequestsNotWholeByTheDeadlineAreClosedUnanswered) {
    ServerProcess server({}, R"({"requestDeadlineMs": 1000})");
    ASSERT_TRUE(server.running());
    RawConnection silent(server.port());
    RawConnection trickler(server.port());
    RawConnection prompt(server.port());
    ASSERT_TRUE(silent.connected() && trickler.connected() && prompt.connected());
    const std::string head = NoticeRequest();
    // Well within the deadline, in pieces: a slow but honest client is still answered.
    prompt.send(head.substr(0, 20));
    std::this_thread::sleep_for(milliseconds(100));
    prompt.send(head.substr(20));
    EXPECT_NE(prompt.readAll(5000).find("200 OK"), std::string::npos);
    bool trickleRefused = false;
    const auto started = steady_clock::now();
    // Leaves out the last byte, so the request can never become whole and the connection can end
    // only by being cut.
    for (std::size_t at = 0; at < head.size() - 1 && !trickleRefused; ++at) {
        // Both signs are needed: a send may still succeed after the other side has closed, and the
        // wait between bytes notices the close.
        trickleRefused = !trickler.send(head.substr(at, 1)) || trickler.closedByServer(200);
    }
    EXPECT_TRUE(trickleRefused) << "a request trickled past its deadline must be cut off";
    EXPECT_LT(steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_TRUE(silent.closedByServer(10000));
    // The connection was closed without any bytes, not even an error page.
    EXPECT_EQ(silent.readAll(100), "") << "nothing is answered to an unfinished request";
}

// One row of the cap table. connections should be a multiple of peers, since their quotient is the
// number opened from each address.
struct CapCase {
    const char* name;
    const char* config;
    int connections;
    int peers;          // distinct source addresses, used in turn
    int held;           // connections the server keeps (the rest are closed or left queued)
    bool othersServed;  // whether 127.0.0.1 is still answered meanwhile
};

// Sockets the server process has open, its listener included.
int ServerSockets(int pid) {
    // On Linux each entry in this folder is a link, and one for a socket reads "socket:[...]".
    // Other open files are not counted.
    int count = 0;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // A descriptor can close between listing and reading; the error code turns that into a
        // skipped entry instead of an exception.
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(entry.path(), ec);
        count += !ec && target.string().rfind("socket:", 0) == 0;
    }
    return count;
}

// gtest finds this by argument type and prints the name in messages, where it would otherwise dump
// the bytes of the struct.
void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectionCapTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(ConnectionCapTest, ConnectionsBeyondTheCapAreClosed) {
    const CapCase& c = GetParam();
    ServerProcess server({}, c.config);
    ASSERT_TRUE(server.running());
    // Measured before connecting, so the listener and other sockets of the server drop out of the
    // difference.
    const int idleSockets = ServerSockets(server.pid());
    std::vector<RawConnection> held =
        Connect(server.port(), c.connections, 300, c.connections / c.peers);
    // Gives the server time to accept the connections and close the surplus before its sockets are
    // counted.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(ServerSockets(server.pid()) - idleSockets, c.held);
    RawConnection other(server.port());
    other.send(NoticeRequest());
    const bool served = other.readAll(3000).find("200 OK") != std::string::npos;
    EXPECT_EQ(served, c.othersServed);
    // Closes the client ends. The request after the pause must then succeed in every row, the full
    // one included.
    held.clear();
    std::this_thread::sleep_for(milliseconds(200));
    RawConnection after(server.port());
    after.send(NoticeRequest());
    EXPECT_NE(after.readAll(3000).find("200 OK"), std::string::npos) << "the caps free up";
}

// One address opens 20 and keeps 8. Four addresses open 10 each and keep 4 * 8 = 32. With 30
// addresses of one connection each, the total cap of 16 applies. The last argument turns the row's
// name into the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectionCapTest,
    ::testing::Values(
        CapCase{"perAddress", R"({"maxConnectionsPerAddress": 8, "threads": 1})", 20, 1, 8, true},
        CapCase{"perAddressManyPeers", R"({"maxConnectionsPerAddress": 8, "threads": 1})", 40, 4,
                32, true},
        CapCase{"total", R"({"maxConnections": 16, "threads": 1})", 30, 30, 16, false}),
    [](const auto& row) { return std::string(row.param.name); });

// gzip of `bytes` zero bytes: a small body that would inflate a thousandfold.
std::string GzipOfZeros(std::size_t bytes) {
    // Zeroed, so zlib uses its own allocation functions.
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1 << 20, '\0');
    std::string out(1 << 20, '\0');
    std::string result;
    // Feeds whole blocks of 1 MiB, so a size that is not a multiple of that is rounded up.
    for (std::size_t fed = 0; fed < bytes; fed += zeros.size()) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(zeros.size());
        // The last block must be marked as the end, or the gzip stream would lack its trailer.
        const int flush = fed + zeros.size() >= bytes ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled output buffer means more output may be waiting, so deflate is called
        // again until some room is left.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            result.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return result;
}

enum class Framing {
    Chunked,
    NoLength,
    Gzip,
    GzipChunked,
    LengthOverCap,
    ChunkedCap,
    ChunkedCapPlusOne
};

// One row of the body table: how the body is framed, and the status text the answer must contain.
struct BodyCase {
    const char* name;
    Framing framing;
    const char* expectedStatus;  // "" when the connection is to be cut without an answer
};

void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class OversizedBodyTest : public ::testing::TestWithParam<BodyCase> {};

// extra holds complete header lines, each with its own line end; the final line end closes the
// header block. An empty extra gives a request that announces no body length.
std::string Head(const std::string& extra) {
    return "POST /Tesa2/notice.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\n" +
           extra + "\r\n";
}

// The size is written in hex: 65536 bytes give "10000". The data must not be empty, because a
// chunk of size 0 ends the body.
std::string Chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

// Sends up to `total` bytes of `piece` after `head`, for at most 20 s; returns what was taken.
std::size_t Flood(RawConnection& c, const std::string& head, const std::string& piece,
                  std::size_t total) {
    // Counts whole pieces that send accepted. Some of them may still sit in socket buffers, so the
    // result is an upper bound on what the server read.
    if (!c.send(head)) return 0;
    std::size_t sent = 0;
    const auto until = steady_clock::now() + std::chrono::seconds(20);
    while (sent < total && steady_clock::now() < until && c.send(piece)) sent += piece.size();
    return sent;
}

TEST_P(OversizedBodyTest, RefusedBeforeItIsBuffered) {
    const BodyCase& c = GetParam();
    ServerProcess server;
    ASSERT_TRUE(server.running());
    {
        // One normal request first, so memory the server takes for its first answer is already in
        // the baseline.
        RawConnection warm(server.port());
        warm.send(NoticeRequest());
        ASSERT_NE(warm.readAll(3000).find("200 OK"), std::string::npos);
    }
    // A peak never falls, so even a short burst of buffering shows in the later difference.
    const std::size_t before = testing_server::PeakResidentBytes(server.pid());
    ASSERT_GT(before, 0u);
    constexpr std::size_t k500MB = 500u << 20;
    const std::string block(64 * 1024, 'p');
    RawConnection client(server.port());
    std::size_t taken = 0;
    switch (c.framing) {
        case Framing::Chunked:
            taken = Flood(client, Head("Transfer-Encoding: chunked\r\n"), Chunk(block), k500MB);
            break;
        case Framing::NoLength:
            taken = Flood(client, Head(""), block, k500MB);
            break;
        case Framing::Gzip: {
            // 60 MiB of zeros shrink to less than the 64 KiB cap. The length alone gives no reason
            // to refuse, so the 415 must come from the encoding.
            const std::string bomb = GzipOfZeros(60u << 20);
            ASSERT_LT(bomb.size(), kBodyCap) << "the bomb must fit under the cap to test encoding";
            client.send(Head("Content-Encoding: gzip\r\nContent-Length: " +
                             std::to_string(bomb.size()) + "\r\n") +
                        bomb);
            break;
        }
        case Framing::GzipChunked:
            // Every chunk is a small gzip of 8 MiB of zeros, repeated until the server stops
            // taking them.
            taken = Flood(client, Head("Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n"),
                          Chunk(GzipOfZeros(8u << 20)), k500MB);
            break;
        case Framing::LengthOverCap:
            // The announced length is already over the cap, so the server can answer 413 without
            // reading the body.
            taken = Flood(client, Head("Content-Length: " + std::to_string(k500MB) + "\r\n"), block,
                          k500MB);
            break;
        case Framing::ChunkedCap:
        case Framing::ChunkedCapPlusOne: {
            // The chunks of 65535 and 1 bytes add up to exactly 65536; the extra byte makes 65537.
            // No single chunk exceeds the cap, so the server has to add up their sizes.
            const std::string extra = c.framing == Framing::ChunkedCap ? "" : "q";
            client.send(Head("Transfer-Encoding: chunked\r\n") +
                        Chunk(std::string(kBodyCap - 1, 'p')) + Chunk("p") +
                        (extra.empty() ? "" : Chunk(extra)) + "0\r\n\r\n");
            break;
        }
    }
    const std::string answer = client.readAll(3000);
    // 64 MiB leaves room for data resting in socket buffers and is still far below the 500 MiB
    // offered.
    EXPECT_LT(taken, 64u << 20) << "the server must stop reading long before the end";
    if (*c.expectedStatus) {
        EXPECT_NE(answer.find(c.expectedStatus), std::string::npos) << answer.substr(0, 200);
    } else {
        // A cut connection may leave the answer empty; what counts is that the request was not
        // served.
        EXPECT_EQ(answer.find("200 OK"), std::string::npos);
    }
    EXPECT_TRUE(server.alive());
    const std::size_t after = testing_server::PeakResidentBytes(server.pid());
    // 16 MiB allows for normal growth but not for the 60 MiB bomb held unpacked or a flood kept in
    // memory.
    EXPECT_LT(after - before, 16u << 20) << "peak memory grew from " << before << " to " << after;
    std::cout << c.name << ": " << taken << " bytes taken, peak memory +" << (after - before) / 1024
              << " KiB\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, OversizedBodyTest,
    ::testing::Values(BodyCase{"chunked500MB", Framing::Chunked, ""},
                      BodyCase{"noLength500MB", Framing::NoLength, ""},
                      BodyCase{"gzipBomb", Framing::Gzip, "415"},
                      BodyCase{"gzipBombChunked", Framing::GzipChunked, ""},
                      BodyCase{"lengthOverCap", Framing::LengthOverCap, "413"},
                      // At the cap the body is read and judged by the service (not a form of
                      // the notice), one byte over it is cut off unread.
                      BodyCase{"chunkedAtCap", Framing::ChunkedCap, "400 Bad Request"},
                      BodyCase{"chunkedOneByteOverCap", Framing::ChunkedCapPlusOne, ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
