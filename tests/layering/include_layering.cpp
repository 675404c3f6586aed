/*
 * Checks the repository's layering from its text, without building it. Check reads quoted includes
 * from the floors' top folders and the library calls from CMakeLists.txt, then tests the includes
 * against both. That pass also records which links and folder ties are in use, and later passes
 * use the records to find unused links and pairs of folders that include each other. A broken rule
 * becomes one line of text, so an empty result means nothing was found.
 */
#include "tests/layering/include_layering.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace layering {
namespace fs = std::filesystem;

namespace {

struct Include {
  std::string file;  // relative to the root
  int line = 0;
  std::string target;  // as written, rooted at the repository
};

// Scans line by line without a preprocessor, so includes inside an inactive #if block are listed
// as well. A top folder that does not exist is passed over.
std::vector<Include> ReadIncludes(const fs::path& root, const std::vector<std::string>& tops) {
  std::vector<Include> out;
  for (const std::string& top : tops) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string text;
      int n = 0;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      while (std::getline(in, text)) {
        ++n;
        const auto hash = text.find_first_not_of(" \t");
        if (hash == std::string::npos || text[hash] != '#') continue;
        const auto word = text.find("include", hash);
        const auto open = text.find('"', hash);
        // The quote has to follow the word, which rules out a line such as #error "include this".
        if (word == std::string::npos || open == std::string::npos || open < word) continue;
        const auto close = text.find('"', open + 1);
        if (close == std::string::npos) continue;
        out.push_back({file, n, text.substr(open + 1, close - open - 1)});
      }
    }
  }
  return out;
}

// For core/variables/variables.h this gives core, and DirOf gives core/variables. A path without a
// slash comes back whole here and empty from DirOf.
std::string TopOf(const std::string& path) { return path.substr(0, path.find('/')); }
std::string DirOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The build file's libraries: name -> (folder, linked names).
struct Library {
  std::string dir;
  std::vector<std::string> links;
};

// A call has to stand on one line as name, folder and links. If the build file cannot be opened
// the map stays empty and the library checks have nothing to report.
std::map<std::string, Library> ReadLibraries(const fs::path& root) {
  std::map<std::string, Library> libs;
  std::ifstream in(root / "CMakeLists.txt");
  std::string line;
  while (std::getline(in, line)) {
    const std::string call = "zindle_library(";
    const auto at = line.find(call);
    if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
    const auto end = line.find(')', at);
    std::istringstream words(line.substr(at + call.size(), end - at - call.size()));
    std::string name, dir, word;
    if (!(words >> name >> dir)) continue;
    Library lib{dir, {}};
    while (words >> word) {
      if (word.rfind("zindle_", 0) == 0) lib.links.push_back(word);
    }
    libs[name] = std::move(lib);
  }
  return libs;
}

// The library whose folder holds `path`: the longest folder that is a prefix.
std::string LibraryOf(const std::map<std::string, Library>& libs, const std::string& path) {
  std::string best;
  std::size_t bestLength = 0;
  for (const auto& [name, lib] : libs) {
    // The added slash keeps folder core/ui from claiming core/uikit/a.h. With libraries at core
    // and core/ui, core/ui/a.h goes to the longer one; a path in no library gives an empty name.
    if (path.rfind(lib.dir + "/", 0) == 0 && lib.dir.size() > bestLength) {
      best = name;
      bestLength = lib.dir.size();
    }
  }
  return best;
}

// Follows links through other libraries: if a links b and b links c, a reaches both. Newly seen
// names alone are queued, so a ring of links still ends.
std::set<std::string> Reach(const std::map<std::string, Library>& libs, const std::string& from) {
  std::set<std::string> seen;
  std::vector<std::string> todo{from};
  while (!todo.empty()) {
    const std::string at = todo.back();
    todo.pop_back();
    const auto it = libs.find(at);
    if (it == libs.end()) continue;
    for (const std::string& next : it->second.links) {
      if (seen.insert(next).second) todo.push_back(next);
    }
  }
  return seen;
}

}  // namespace

std::vector<std::string> Check(const fs::path& root, const std::vector<std::vector<std::string>>& floors) {
  std::map<std::string, int> floorOf;
  std::vector<std::string> tops;
  for (std::size_t i = 0; i < floors.size(); ++i) {
    for (const std::string& top : floors[i]) {
      // The index is the height, with 0 lowest. Names must be single folders, because files are
      // later looked up by the first part of their path.
      floorOf[top] = static_cast<int>(i);
      tops.push_back(top);
    }
  }
  const std::vector<Include> includes = ReadIncludes(root, tops);
  const std::map<std::string, Library> libs = ReadLibraries(root);
  std::vector<std::string> faults;
  auto where = [](const Include& inc) {
    return inc.file + ":" + std::to_string(inc.line) + ": \"" + inc.target + "\"";
  };

  std::map<std::string, std::set<std::string>> dirIncludes;  // folder -> folders it includes
  // The pointers stay valid because includes is const and outlives this map.
  std::map<std::pair<std::string, std::string>, const Include*> firstTie;
  std::set<std::pair<std::string, std::string>> usedLinks;
  for (const Include& inc : includes) {
    const std::string fromTop = TopOf(inc.file);
    const std::string toTop = TopOf(inc.target);
    const auto to = floorOf.find(toTop);
    if (to == floorOf.end()) continue;  // a system or third-party header
    const int fromFloor = floorOf.at(fromTop);
    // The floor rule lets a top folder include itself. From floor 2, another top on floor 1
    // passes, while one on floor 2 or 3 is a fault.
    if (fromTop != toTop && to->second >= fromFloor) {
      faults.push_back(where(inc) + " - " + fromTop + " may include only lower folders, and " + toTop +
                       (to->second == fromFloor ? " stands on the same floor" : " stands above it"));
    }
    const std::string fromLib = LibraryOf(libs, inc.file);
    const std::string toLib = LibraryOf(libs, inc.target);
    if (!fromLib.empty() && !toLib.empty() && fromLib != toLib) {
      if (Reach(libs, fromLib).count(toLib) == 0) {
        faults.push_back(where(inc) + " - " + fromLib + " does not link " + toLib);
      }
      // Reaching a library through others is enough for the check above, but a link is marked as
      // used just when it is direct.
      for (const std::string& direct : libs.at(fromLib).links) {
        if (direct == toLib) usedLinks.insert({fromLib, toLib});
      }
    }
    const std::string fromDir = DirOf(inc.file);
    const std::string toDir = DirOf(inc.target);
    if (fromDir != toDir) {
      dirIncludes[fromDir].insert(toDir);
      firstTie.emplace(std::make_pair(fromDir, toDir), &inc);
    }
  }
  for (const auto& [name, lib] : libs) {
    // Includes were read from the floor folders alone, so a library elsewhere would seem to use
    // none of its links.
    if (floorOf.count(TopOf(lib.dir)) == 0 || !fs::exists(root / lib.dir)) continue;
    for (const std::string& link : lib.links) {
      if (libs.count(link) != 0 && usedLinks.count({name, link}) == 0 &&
          fs::exists(root / libs.at(link).dir)) {
        faults.push_back("CMakeLists.txt: " + name + " links " + link + ", which none of its files includes");
      }
    }
  }
  for (const auto& [a, targets] : dirIncludes) {
    for (const std::string& b : targets) {
      // The name order makes a pair that ties both ways show up once, not once from each end.
      if (a < b && dirIncludes.count(b) != 0 && dirIncludes.at(b).count(a) != 0) {
        faults.push_back(where(*firstTie.at({a, b})) + " - " + a + " and " + b +
                         " include each other (also " + where(*firstTie.at({b, a})) + ")");
      }
    }
  }
  return faults;
}

}  // namespace layering
