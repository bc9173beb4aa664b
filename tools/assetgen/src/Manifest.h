#pragma once
// The asset manifest: one row per generated file, naming its size (pictures) and the recipe that
// draws or writes it. Rows may carry one brace group in the name ({1..15} or {a,b,c}); the row
// then stands for one file per value, and "$n" in its parameters becomes that value.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Entry {
    std::string name;                           ///< asset name, e.g. "Image/round/round3.png"
    int width = 0;                              ///< pixels; 0 for files that are not pictures
    int height = 0;                             ///< pixels; 0 for files that are not pictures
    std::string recipe;                         ///< drawing recipe id
    std::map<std::string, std::string> params;  ///< recipe parameters

    [[nodiscard]] bool isPicture() const { return width > 0 && height > 0; }
    /// The parameter `key`, or `fallback` when absent.
    [[nodiscard]] std::string param(const std::string& key, const std::string& fallback = "") const;
    [[nodiscard]] double number(const std::string& key, double fallback = 0.0) const;
};

struct Manifest {
    std::vector<Entry> entries;
    std::vector<std::string> errors;  ///< "line N: why", one per rejected row
};

/// Parses manifest text. Comment lines start with '#'; columns are tab separated:
/// name, width, height, recipe, parameters ("key=value;key=value"); "-" for no size.
[[nodiscard]] Manifest parseManifest(const std::string& text);
/// Reads and parses a manifest file; nullopt when the file cannot be read.
[[nodiscard]] std::optional<Manifest> loadManifest(const std::string& path);

/// The values a brace group stands for ("1..3" → 1,2,3; "a,b" → a,b); empty when malformed.
[[nodiscard]] std::vector<std::string> expandGroup(const std::string& group);

}  // namespace assetgen
