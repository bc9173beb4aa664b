#pragma once
// Replay files as text, for the tests that read, change and reseal them: the lines, and the
// end line's checksum computed as the program computes it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"

namespace e2e {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The file's checksum, as the program computes it, so a test can change content and keep the
// file whole.
inline std::string Fnv(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The lines joined again with a fresh end-line checksum.
inline std::string Reseal(std::vector<std::string> lines) {
    std::string body;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) body += lines[i] + "\n";
    nlohmann::json end = nlohmann::json::parse(lines.back());
    end["end"]["sum"] = Fnv(body);
    return body + end.dump() + "\n";
}

/// The outputs of two headless playbacks of `file` with every frame's hash; `before` runs
/// before each (a change to the configuration, say). Empty when one of them failed.
inline std::vector<std::string> PlayedTwice(const std::string& file,
                                            const std::function<void()>& before = {}) {
    std::vector<std::string> outs;
    for (int time = 0; time < 2; ++time) {
        if (before) before();
        const Finished played =
            run({"--headless", "--asset-dir", TW_ASSET_DIR, "--replay", file, "--frame-hashes"});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        if (played.exitCode != 0) return {};
        outs.push_back(played.out);
    }
    return outs;
}

/// The last two lines of a headless playback: the final dump and the summary's "replay" object.
struct PlaybackEnd {
    nlohmann::json state, summary;
};
inline PlaybackEnd EndOf(const std::string& out) {
    const auto lines = Lines(out);
    if (lines.size() < 2) return {};
    return {nlohmann::json::parse(lines[lines.size() - 2]),
            nlohmann::json::parse(lines.back())["replay"]};
}

}  // namespace e2e
