#pragma once
// Writes every entry of a manifest under an output folder.

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

struct GenerateOptions {
    std::string outDir;
    std::string contactSheet;  ///< also write the review sheet here when not empty
    unsigned threads = 0;      ///< 0: as many as the machine has, at most 4
};

/// Writes all entries; returns one message per file that could not be made (empty = success).
/// Entries are checked first: nothing is written when any row is invalid.
[[nodiscard]] std::vector<std::string> generate(const std::vector<Entry>& entries,
                                                const GenerateOptions& options);

}  // namespace assetgen
