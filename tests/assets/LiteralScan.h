#pragma once
// Finds the asset file names a C++ source names as string literals, and matches them (printf
// patterns included) against the manifest's names.

#include <string>
#include <vector>

namespace testassets {

/// The string literals of `source` that name an asset: they start with one of the asset folders
/// and end in .png, .ogg, .plist or .ttf (a trailing space is kept). Comments are skipped.
std::vector<std::string> assetLiterals(const std::string& source);

/// Whether `literal` names one of `names`; a literal with printf conversions (%d, %02d, %s)
/// matches a name that fills each conversion with at least one character of the right kind.
bool coveredBy(const std::string& literal, const std::vector<std::string>& names);

}  // namespace testassets
