#pragma once
// Reads a source tree and reports every include that breaks its layering:
// - a top folder includes only its own files and those of lower top folders, in the order below
//   (folders on one floor, such as gameplay and economy, include neither each other);
// - a library includes only the libraries it links, directly or through another, as the build
//   file's zindle_library(...) lines say; and each folder it links directly is included somewhere
//   (a link nothing uses is a stale one);
// - no two folders, at any depth, include each other.
// tests/ and bench/ may include everything and are not read.

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// The floors, lowest first; a floor may hold several folders side by side.
inline const std::vector<std::vector<std::string>> kFloors = {
    {"platform"},
    {"core"},
    {"visuals"},
    {"view"},
    {"gameplay", "economy"},
    {"meta"},
    {"interface", "services"},
    {"content"},
    {"app"},
};

// One line per fault, each naming the file, the line and the rule; empty when the tree is sound.
std::vector<std::string> Check(const std::filesystem::path& root,
                               const std::vector<std::vector<std::string>>& floors = kFloors);

}  // namespace layering
