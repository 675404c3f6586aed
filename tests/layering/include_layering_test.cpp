/*
 * Runs the layering check twice over: on the real source tree, which must give no fault, and on a
 * small tree written to a temporary directory, where one rule at a time is broken. The fixture
 * first writes a sound tree with its build file. A test then adds or replaces a file and looks for
 * the expected text in the joined fault lines.
 */
#include "tests/layering/include_layering.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The faults are joined one to a line, so a failing run prints the whole list at once.
TEST(IncludeLayering, TheTreeKeepsItsLayers) {
  const std::vector<std::string> faults = layering::Check(ZINDLE_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A small tree of its own, so each rule is seen to fail.
class IncludeLayeringRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // A directory of its own: several builds' tests may run side by side on one machine.
    std::string pattern = (fs::temp_directory_path() / "layering-XXXXXX").string();
    // mkdtemp replaces the X characters inside the buffer it is given, so the path is copied to
    // root_ only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    Write("CMakeLists.txt",
          "zindle_library(zindle_engine platform/engine)\n"
          "zindle_library(zindle_core core zindle_engine)\n"
          "zindle_library(zindle_view view zindle_core)\n"
          "zindle_library(zindle_gameplay gameplay zindle_view)\n"
          "zindle_library(zindle_economy economy zindle_view)\n");
    Write("platform/engine/object.h", "#include <string>\n");
    Write("core/a/a.h", "#include \"platform/engine/object.h\"\n");
    Write("core/b/b.h", "#include \"core/a/a.h\"\n");
    Write("view/v.h", "#include \"core/b/b.h\"\n");
    Write("gameplay/g.cpp", "#include \"view/v.h\"\n");
    Write("economy/e.cpp", "#include \"view/v.h\"\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The folders come first because ofstream does not create them. Opening it also truncates an
  // existing file, which lets a test replace CMakeLists.txt.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  std::vector<std::string> Check() { return layering::Check(root_); }

  fs::path root_;
};

TEST_F(IncludeLayeringRules, ASoundTreeHasNoFaults) { EXPECT_EQ(Joined(Check()), ""); }

TEST_F(IncludeLayeringRules, EachBrokenRuleIsNamedWithItsFileAndLine) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* expected;
  };
  // In the two-way case only one include is new: core/b/b.h already includes core/a/a.h, so
  // back.cpp in core/a closes the circle.
  const Case cases[] = {
      {"upward", "core/a/up.cpp", "#include \"view/v.h\"\n",
       "core/a/up.cpp:1: \"view/v.h\" - core may include only lower folders, and view stands above it"},
      {"platform outward", "platform/engine/x.cpp", "// x\n#include \"core/a/a.h\"\n",
       "platform/engine/x.cpp:2: \"core/a/a.h\" - platform may include only lower folders"},
      {"same floor", "economy/f.cpp", "#include \"gameplay/g.h\"\n",
       "economy/f.cpp:1: \"gameplay/g.h\" - economy may include only lower folders, and gameplay stands on "
       "the same floor"},
      {"two-way", "core/a/back.cpp", "#include \"core/b/b.h\"\n", "core/a and core/b include each other"},
  };
  for (const Case& c : cases) {
    SetUp();
    Write(c.file, c.text);
    const std::string faults = Joined(Check());
    // Searches instead of comparing the whole text, since one include can break several rules: the
    // upward one also has no link from zindle_core to zindle_view.
    EXPECT_NE(faults.find(c.expected), std::string::npos) << c.name << ":\n" << faults;
  }
}

// Leaves the sources alone and changes the links. zindle_core loses zindle_engine, which
// core/a/a.h still includes, and zindle_view gains it although view/v.h includes only core/b/b.h.
TEST_F(IncludeLayeringRules, AnIncludeNeedsALinkAndALinkNeedsAnInclude) {
  Write("CMakeLists.txt",
        "zindle_library(zindle_engine platform/engine)\n"
        "zindle_library(zindle_core core)\n"
        "zindle_library(zindle_view view zindle_core zindle_engine)\n"
        "zindle_library(zindle_gameplay gameplay zindle_view)\n"
        "zindle_library(zindle_economy economy zindle_view)\n");
  const std::string faults = Joined(Check());
  EXPECT_NE(
      faults.find("core/a/a.h:1: \"platform/engine/object.h\" - zindle_core does not link zindle_engine"),
      std::string::npos)
      << faults;
  EXPECT_NE(faults.find("zindle_view links zindle_engine, which none of its files includes"),
            std::string::npos)
      << faults;
}

}  // namespace
