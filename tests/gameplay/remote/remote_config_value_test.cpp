/*
 * Checks how the text of a remote value is read as a string, a whole number or a typed record.
 * IntValue throws where TryGetIntValue returns false and leaves the caller's variable alone, and
 * both run over the same tables so that they stay in step. Typed reads differ: a failure clears
 * the result, whether it is an optional or a unique_ptr. The record types name their fields in
 * Describe, which the reader calls with its visitor, and the pointer form also needs class names
 * from the shared TypeRegistry.
 */
#include "gameplay/remote/remote_config_value.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/serialization/serializer.h"

namespace {

using zindle::RemoteConfigValue;

TEST(RemoteConfigValue, HasValueOnlyForNonEmptyText) {
  EXPECT_FALSE(RemoteConfigValue("").HasValue());
  // Only emptiness counts, not whether the text can be read: a single space has a value.
  EXPECT_TRUE(RemoteConfigValue(" ").HasValue());
  EXPECT_TRUE(RemoteConfigValue("0").HasValue());
  EXPECT_EQ(RemoteConfigValue("{\"a\":1}").StringValue(), "{\"a\":1}");
}

struct IntCase {
  const char* text;
  int expected;
};

TEST(RemoteConfigValue, IntValueReadsEveryLenientNumberForm) {
  // Brackets or a trailing minus make a number negative, and an exponent is fine while the result
  // is whole: 100e-2 is 1. Literals with \xA4 are split before the 7 because a hex escape would
  // otherwise take that digit in. The lowest int is written as -2147483647 - 1 since 2147483648
  // does not fit an int.
  const IntCase cases[] = {
      {"7", 7},
      {" 7 ", 7},
      {"\t7\r\n", 7},
      {"+7", 7},
      {"-7", -7},
      {"7-", -7},
      {"7+", 7},
      {"(7)", -7},
      {" (7) ", -7},
      {"1,000", 1000},
      {"1,000,000", 1000000},
      {"7.00", 7},
      {"7.", 7},
      {"0007", 7},
      {"-0", 0},
      {".0", 0},
      {"1e3", 1000},
      {"1E+2", 100},
      {"1.5e1", 15},
      {"100e-2", 1},
      {"0e99999999999", 0},
      {"\xC2\xA4" "7", 7},
      {"7 \xC2\xA4", 7},
      {"-\xC2\xA4 7", -7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2,147,483,647.000", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoteConfigValue(c.text).IntValue(), c.expected);
    // 12345 is not among the expected values, so a call that returned true without writing would
    // be caught.
    int out = 12345;
    EXPECT_TRUE(RemoteConfigValue(c.text).TryGetIntValue(out));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(RemoteConfigValue, IntValueRefusesTextThatIsNotANumber) {
  // Many of these are one step away from an accepted form: "(7)" and "-7" are read but "(-7)" has
  // two signs, " (7) " may have blanks outside the brackets but not inside, and "1,000" is fine
  // while ",5" has no digit before the comma.
  const char* cases[] = {"",      "abc", "7a",    "a7",  "- 7", "( 7 )", "(7",   "7)",
                         "(-7)",  "-(7)", "1e",   ",5",  ".",   "+-7",   "--7",  "7 7",
                         "0x10",  "7e+", "1.2.3", "(7)-", "1_000", "\xC2\xA4\xC2\xA4" "7", "\xC2" "7"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW(RemoteConfigValue(text).IntValue(), std::invalid_argument);
    int out = 2;
    EXPECT_FALSE(RemoteConfigValue(text).TryGetIntValue(out));
    EXPECT_EQ(out, 2) << "a reader's default stays";
  }
}

TEST(RemoteConfigValue, IntValueRefusesNumbersThatAreNotWholeOrOutOfRange) {
  // These are well-formed numbers, so they raise out_of_range and not invalid_argument. 15e-1 is
  // 1.5 and not whole; 2147483648 and -2147483649 lie one past either end of an int.
  const char* cases[] = {"7.5", "0.1", "15e-1", "2147483648", "-2147483649", "1e10", "99999999999999999999", "1e100000"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      (void)RemoteConfigValue(text).IntValue();
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(std::string(e.what()).rfind("[RemoteConfigValue]", 0), 0u) << e.what();
    }
    int out = 2;
    EXPECT_FALSE(RemoteConfigValue(text).TryGetIntValue(out));
    EXPECT_EQ(out, 2);
  }
}

// The shape of a level-rewards value.
struct Amount {
  // Defaults that differ from most values in the texts show whether a field was read or left
  // alone.
  double coins = 50;
  float mult = 1;
  template <class V>
  void Describe(V& v) {
    v("coins", coins);
    v("mult", mult);
  }
};
struct Rewards {
  Amount base;
  Amount bonus;
  template <class V>
  void Describe(V& v) {
    v("base", base);
    v("bonus", bonus);
  }
};

TEST(RemoteConfigValue, TypedValueReadsTheRecordAndKeepsDefaultsOfMissingKeys) {
  std::optional<Rewards> r;
  ASSERT_TRUE(RemoteConfigValue(R"({"base": {"coins": 80, "mult": 1}, "bonus": {"coins": 200, "mult": 3}})")
                  .TryGetTypedValue(r));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->base.coins, 80);
  EXPECT_EQ(r->bonus.coins, 200);
  EXPECT_EQ(r->bonus.mult, 3.0f);

  ASSERT_TRUE(RemoteConfigValue(R"({"base": {"coins": 80}, "extra": 1})").TryGetTypedValue(r));
  EXPECT_EQ(r->base.coins, 80);
  EXPECT_EQ(r->base.mult, 1.0f);
  // The optional still held 200 from the read before. Getting 50 shows that a record is built
  // afresh from its defaults and not merged into the old result; the unknown key "extra" is passed
  // over.
  EXPECT_EQ(r->bonus.coins, 50);

  std::optional<std::map<std::string, int>> popups;
  ASSERT_TRUE(RemoteConfigValue(R"({"rate": 3, "offer": 5})").TryGetTypedValue(popups));
  EXPECT_EQ(*popups, (std::map<std::string, int>{{"offer", 5}, {"rate", 3}}));
}

TEST(RemoteConfigValue, TypedValueThatCannotBeReadIsFalseWithAnEmptyResult) {
  // Besides broken JSON, the list has valid JSON of the wrong shape: a string for a record, a bool
  // for a number, and null, an array or a number at the top.
  const char* cases[] = {"", "not json", R"({"base": )", R"({"base": "x"})", R"({"base": {"coins": true}})",
                         "null", "[1, 2]", "7"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Starts out filled, as does the pointer below, so an empty result can only come from the
    // call.
    std::optional<Rewards> r = Rewards{};
    EXPECT_FALSE(RemoteConfigValue(text).TryGetTypedValue(r));
    EXPECT_FALSE(r.has_value());
    std::unique_ptr<Rewards> p = std::make_unique<Rewards>();
    EXPECT_FALSE(RemoteConfigValue(text).TryGetTypedValue(p));
    EXPECT_EQ(p, nullptr);
  }
}

// The virtual destructor lets a CoinPrize be deleted through a Prize pointer and makes the
// dynamic_cast in the test possible.
struct Prize {
  virtual ~Prize() = default;
  int amount = 0;
  template <class V>
  void Describe(V& v) {
    v("amount", amount);
  }
};
struct CoinPrize : Prize {
  int bonus = 0;
  template <class V>
  void Describe(V& v) {
    // Without this call the inherited amount would not be visited and would stay 0.
    Prize::Describe(v);
    v("bonus", bonus);
  }
};

class RemoteConfigValueTyped : public ::testing::Test {
 protected:
  // The registry outlives a single test, so TearDown empties it again. The name given here is what
  // "$type" in the text has to match.
  void SetUp() override { engine::json::TypeRegistry::Register<CoinPrize, Prize>("t_coin_prize"); }
  void TearDown() override { engine::json::TypeRegistry::Reset(); }
};

TEST_F(RemoteConfigValueTyped, PointerFormPicksTheRegisteredClassAndRefusesUnknownOnes) {
  std::unique_ptr<Prize> p;
  ASSERT_TRUE(RemoteConfigValue(R"({"$type": "t_coin_prize", "amount": 3, "bonus": 4})").TryGetTypedValue(p));
  auto* coin = dynamic_cast<CoinPrize*>(p.get());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->amount, 3);
  EXPECT_EQ(coin->bonus, 4);

  // p still holds the prize from the first read. An unknown class name must clear it and not fall
  // back to a plain Prize, although "amount" alone would fit one.
  EXPECT_FALSE(RemoteConfigValue(R"({"$type": "SomethingElse", "amount": 3})").TryGetTypedValue(p));
  EXPECT_EQ(p, nullptr);
}

}  // namespace
