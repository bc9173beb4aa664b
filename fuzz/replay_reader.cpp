// Any bytes as a replay file: the reader either refuses them with a message or reads a replay
// that writes back to a file reading as the same replay, byte for byte on the second round. The
// input is also tried resealed (its end line's checksum made right), so changed entries get past
// the checksum to the round trip. Besides the sanitizers' checks, a refusal without a message or
// a round trip that changes is a failure.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "desktop/replay/ReplayFile.h"

namespace {

using namespace desktop::replay;

void check(std::string_view text) {
    Replay read;
    std::string error;
    if (!readReplay(text, read, error)) {
        if (error.empty()) std::abort();
        return;
    }
    const std::string written = writeReplay(read);
    Replay again;
    if (!readReplay(written, again, error)) std::abort();
    if (writeReplay(again) != written) std::abort();
    if (again.frames != read.frames || again.entries.size() != read.entries.size() ||
        again.frameTicks != read.frameTicks)
        std::abort();
}

// The text with its last line's "sum" set to the checksum of the lines before it, when that line
// is an end line; empty otherwise.
std::string resealed(std::string_view text) {
    if (text.size() < 2 || text.back() != '\n') return {};
    const std::size_t cut = text.rfind('\n', text.size() - 2);
    const std::size_t start = cut == std::string_view::npos ? 0 : cut + 1;
    nlohmann::json end = nlohmann::json::parse(text.substr(start), nullptr, false);
    if (!end.is_object() || !end.contains("end") || !end["end"].is_object()) return {};
    end["end"]["sum"] = hashHex(text.substr(0, start));
    return std::string(text.substr(0, start)) + end.dump() + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text);
    if (const std::string sealed = resealed(text); !sealed.empty()) check(sealed);
    return 0;
}
