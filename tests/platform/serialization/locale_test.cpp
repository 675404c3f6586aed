// Numbers must be written and read the same way whatever locale the process runs under. The
// fixture switches both the C++ global locale (a facet with a decimal comma and "." grouping) and,
// when the machine can provide one, the C locale to a decimal-comma locale. Where no such locale is
// installed, a minimal one is compiled into a temporary directory with localedef. The test reports
// which of the two it exercised instead of skipping.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/serialization/serializer.h"

namespace json = engine::json;

namespace {

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

struct Numbers {
  float f = 0;
  double d = 0;
  int i = 0;
  std::int64_t big = 0;
  std::vector<float> list;
  template <class V>
  void Describe(V& v) {
    v("f", f);
    v("d", d);
    v("i", i);
    v("big", big);
    v("list", list);
  }
};

class CommaLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (TrySet(name)) return;
    }
    BuildLocale();
  }

  static void TearDownTestSuite() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    if (hadLocPath_) {
      setenv("LOCPATH", oldLocPath_.c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
    if (!tempDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(tempDir_, ec);
    }
  }

  static bool TrySet(const char* name) {
    if (std::setlocale(LC_NUMERIC, name) == nullptr) return false;
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
      std::setlocale(LC_NUMERIC, "C");
      return false;
    }
    cLocale_ = name;
    return true;
  }

  // A locale with only a numeric category is enough for LC_NUMERIC and compiles in well under a
  // second.
  static void BuildLocale() {
    char pattern[] = "/tmp/zindle-locale-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    tempDir_ = pattern;
    const std::string source = tempDir_ + "/comma.src";
    std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -f UTF-8 -i " + source + " " + tempDir_ + "/xx_XX.UTF-8 >/dev/null 2>&1";
    // localedef warns about the categories left out and exits non-zero; the result is checked below.
    (void)std::system(command.c_str());
    if (const char* old = std::getenv("LOCPATH")) {
      hadLocPath_ = true;
      oldLocPath_ = old;
    }
    setenv("LOCPATH", tempDir_.c_str(), 1);
    TrySet("xx_XX.UTF-8");
  }

  void SetUp() override {
    RecordProperty("c_locale", cLocale_.empty() ? "unchanged (C++ facet only)" : cLocale_);
    if (cLocale_.empty()) {
      std::cout << "note: no decimal-comma C locale could be set; only the C++ locale was switched\n";
    }
    // The environment really is hostile: the C++ streams and, where set, the C functions use a comma.
    std::ostringstream os;
    os << 1.5;
    ASSERT_EQ(os.str(), "1,5");
    if (!cLocale_.empty()) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.1f", 1.5);
      ASSERT_STREQ(buf, "1,5");
      ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);
    }
  }

  static inline std::string cLocale_;
  static inline std::string tempDir_;
  static inline bool hadLocPath_ = false;
  static inline std::string oldLocPath_;
};

TEST_F(CommaLocale, WritesNumbersWithADecimalPointAndNoGrouping) {
  Numbers n;
  n.f = 1.5f;
  n.d = 1234567.25;
  n.i = 1234567;
  n.big = -9876543210;
  n.list = {0.1f, 2.0f};
  EXPECT_EQ(json::SerializeText(n), R"({"f":1.5,"d":1234567.25,"i":1234567,"big":-9876543210,"list":[0.1,2.0]})");
}

TEST_F(CommaLocale, ReadsNumbersWithADecimalPoint) {
  const auto n = json::DeserializeText<Numbers>(R"({"f":1.5,"d":1234567.25,"i":1234567,"big":-9876543210,"list":[0.1,2.5e-3]})");
  EXPECT_EQ(n.f, 1.5f);
  EXPECT_EQ(n.d, 1234567.25);
  EXPECT_EQ(n.i, 1234567);
  EXPECT_EQ(n.big, -9876543210);
  EXPECT_EQ(n.list, (std::vector<float>{0.1f, 0.0025f}));
}

}  // namespace
