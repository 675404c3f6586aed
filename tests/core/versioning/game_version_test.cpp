/*
 * Checks how a four-part version is turned into text and into a single integer code. Two
 * table-driven suites cover the text: one goes through GetString, which picks the parts and joins
 * them with dots, and the other calls WriteVersion directly for a single padded number. The
 * remaining tests cover GetCode and the load state of the asset. A test that needs a GameVersion
 * builds its own, so no values carry over between tests.
 */
#include "core/versioning/game_version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zindle::GameVersion;

// Depth is how many parts are written, from the major downwards. Each character of zeros is the
// minimum digit count of the part at the same position: "222" at depth 3 turns 1, 4, 2 into
// "01.04.02", while "0002" pads just the package, 7 becoming "07".
struct StringCase {
  int major, minor, revision, package;
  int depth;
  const char* prefix;
  const char* zeros;
  const char* text;
};

class GameVersionString : public testing::TestWithParam<StringCase> {};

TEST_P(GameVersionString, WritesPrefixDepthAndFill) {
  const StringCase& c = GetParam();
  GameVersion v;
  v.Major = c.major;
  v.Minor = c.minor;
  v.Revision = c.revision;
  v.Package = c.package;
  EXPECT_EQ(v.GetString(c.depth, c.prefix, c.zeros), c.text);
}

// A depth of zero or less leaves the prefix alone, with no dot after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameVersionString,
    testing::Values(StringCase{1, 4, 2, 7, 2, "v_", "0002", "v_1.4"}, StringCase{1, 4, 2, 7, 4, "", "", "1.4.2.7"},
                    // The text controller's defaults.
                    StringCase{1, 4, 2, 7, 4, "v_", "0002", "v_1.4.2.07"},
                    StringCase{1, 4, 2, 7, 1, "v", "", "v1"}, StringCase{1, 4, 2, 7, 3, "", "222", "01.04.02"},
                    StringCase{1, 4, 12, 7, 3, "", "004", "1.4.0012"},
                    StringCase{1, 4, 2, 7, 0, "build ", "2222", "build "}, StringCase{1, 4, 2, 7, -3, "", "", ""},
                    // Depth beyond four stops at the package.
                    StringCase{1, 4, 2, 7, 9, "", "", "1.4.2.7"},
                    // A fill string shorter than the depth pads the rest with nothing.
                    StringCase{1, 4, 2, 7, 4, "", "3", "001.4.2.7"},
                    StringCase{10, 20, 300, 4000, 4, "", "4444", "0010.0020.0300.4000"}));

struct FillCase {
  int version;
  int fill;
  const char* text;
};

class WriteVersion : public testing::TestWithParam<FillCase> {};

TEST_P(WriteVersion, AppendsLeadingZerosThenTheNumber) {
  // Starting from "[" proves that the call appends to the builder and keeps what it already holds.
  std::string builder = "[";
  GameVersion::WriteVersion(builder, GetParam().version, GetParam().fill);
  EXPECT_EQ(builder, std::string("[") + GetParam().text);
}

// The number of zeros is the fill minus the digit count, and a number wider than the fill is not
// cut: 123456 with fill 4 stays whole. For -50 with fill 3 the count is one, so two zeros land in
// front of the sign.
INSTANTIATE_TEST_SUITE_P(Cases, WriteVersion,
                         testing::Values(FillCase{7, -1, "7"}, FillCase{7, 0, "7"}, FillCase{7, 1, "7"},
                                         FillCase{0, 2, "00"}, FillCase{9, 2, "09"}, FillCase{10, 2, "10"},
                                         FillCase{9, 3, "009"}, FillCase{10, 3, "010"}, FillCase{99, 3, "099"},
                                         FillCase{100, 3, "100"}, FillCase{9, 4, "0009"}, FillCase{12, 4, "0012"},
                                         FillCase{99, 4, "0099"}, FillCase{100, 4, "0100"}, FillCase{999, 4, "0999"},
                                         FillCase{1000, 4, "1000"}, FillCase{123456, 4, "123456"},
                                         // Every value of 9 or less counts as one digit, negatives too.
                                         FillCase{-5, 2, "0-5"}, FillCase{-50, 3, "00-50"},
                                         // Wider fills continue the same rule.
                                         FillCase{12, 6, "000012"}, FillCase{2147483647, 12, "002147483647"}));

TEST(GameVersion, CodeLeavesThePackageOut) {
  GameVersion v;
  v.Major = 1;
  v.Minor = 4;
  v.Revision = 2;
  v.Package = 7;
  // Three decimal digits each for minor and revision: 1 x 1,000,000 + 4 x 1,000 + 2.
  EXPECT_EQ(v.GetCode(), 1004002);
  v.Package = 99;
  EXPECT_EQ(v.GetCode(), 1004002);
  v.Major = 12;
  v.Minor = 345;
  v.Revision = 678;
  EXPECT_EQ(v.GetCode(), 12345678);
}

TEST(GameVersion, CodeWrapsInsteadOfOverflowing) {
  GameVersion v;
  v.Major = 3000;  // 3,000,000,000 does not fit in 32 signed bits
  // The expected value, -1294967296, is worked out in 64 bits so that the test itself does not
  // overflow.
  EXPECT_EQ(v.GetCode(), static_cast<int>(3000000000LL - 4294967296LL));
}

TEST(GameVersion, IsADataAsset) {
  GameVersion v;
  v.Load();
  EXPECT_TRUE(v.IsLoaded());
  v.Unload();
  EXPECT_FALSE(v.IsAlive());
}

}  // namespace
