// Which writer makes each kind of file that is not a picture.

#include "Files.h"

#include <map>

namespace assetgen {

// These are defined in other source files, copyFont in FontCopy.cpp, and appear in no header.
// Their signatures must match both the definitions and FileWriter.
std::string writeShapeList(const Entry& e, const std::filesystem::path& out);
std::string writeParticles(const Entry& e, const std::filesystem::path& out);
std::string writeSound(const Entry& e, const std::filesystem::path& out);
std::string copyFont(const Entry& e, const std::filesystem::path& out);

// The map is built once, on the first call, and only read afterwards, so the generator's worker
// threads can look up writers at the same time.
FileWriter fileWriter(const std::string& recipe) {
    static const std::map<std::string, FileWriter> writers = {{"shapes", writeShapeList},
                                                              {"particles", writeParticles},
                                                              {"sound", writeSound},
                                                              {"font", copyFont}};
    auto it = writers.find(recipe);
    return it == writers.end() ? nullptr : it->second;
}

}  // namespace assetgen
