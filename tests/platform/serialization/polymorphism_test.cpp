/*
 * Checks how objects held through base-class pointers are written with a "$type" name and made
 * again from it. The fixture fills the shared TypeRegistry before each test and empties it
 * afterwards; the writer looks up a name by runtime type, and the reader looks up a type by name
 * and creates the object. A tag is written when the runtime type differs from the declared one.
 * Unknown names are dropped for elements of a list and raise UnknownTypeError elsewhere, while
 * other bad tags are plain JsonErrors. Further tests cover nesting depth, use from several
 * threads, and the registry's own rules on names and aliases.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/serialization/serializer.h"

namespace json = engine::json;
using json::Json;
using json::JsonError;
using json::TypeRegistry;
using json::UnknownTypeError;

namespace {

// The virtual destructor makes the family polymorphic, so typeid and dynamic_cast see the real
// type. Describe is a template and so cannot be virtual; the registry is what leads from a base
// pointer to the derived Describe.
struct Reward {
  virtual ~Reward() = default;
  int amount = 0;
  template <class V>
  void Describe(V& v) {
    v("amt", amount);
  }
};

struct CurrencyReward : Reward {
  std::string currency = "coins";
  template <class V>
  void Describe(V& v) {
    // Describing the base first puts "amt" ahead of the derived keys in the text. Leaving the call
    // out would drop the base members without an error.
    Reward::Describe(v);
    v("cur", currency);
  }
};

struct GiftReward : Reward {
  int gifts = 1;
  template <class V>
  void Describe(V& v) {
    Reward::Describe(v);
    v("g", gifts);
  }
};

// Rewards that contain rewards: this type can nest itself, which the depth tests rely on.
struct MultiReward : Reward {
  std::vector<std::unique_ptr<Reward>> parts;
  template <class V>
  void Describe(V& v) {
    Reward::Describe(v);
    v("parts", parts);
  }
};

// Never registered.
struct SecretReward : Reward {
  // It has a working Describe, so when writing it fails the cause is the lack of a registered
  // name.
  template <class V>
  void Describe(V& v) {
    Reward::Describe(v);
  }
};

// Another family, to name a registered type that is not a Reward.
struct Achievement {
  virtual ~Achievement() = default;
  int level = 0;
  template <class V>
  void Describe(V& v) {
    v("lvl", level);
  }
};
struct LeveledAchievement : Achievement {
  template <class V>
  void Describe(V& v) {
    Achievement::Describe(v);
  }
};

// A base that cannot be made without a "$type".
struct AbstractReward {
  virtual ~AbstractReward() = default;
  // Being pure virtual, this keeps the base from being created, so an object without a tag gives
  // the reader nothing to make.
  virtual int Kind() const = 0;
  template <class V>
  void Describe(V&) {}
};
struct ConcreteReward : AbstractReward {
  int value = 0;
  int Kind() const override { return 1; }
  template <class V>
  void Describe(V& v) {
    v("v", value);
  }
};

// Puts a polymorphic pointer in each position the tests need: a member, a shared pointer, a list
// element and a map value, along with a pointer to a concrete type and one to an abstract base.
struct Holder {
  std::unique_ptr<Reward> reward;
  std::shared_ptr<Reward> shared;
  std::unique_ptr<CurrencyReward> concrete;
  std::vector<std::unique_ptr<Reward>> list;
  std::map<std::string, std::unique_ptr<Reward>> byId;
  std::unique_ptr<AbstractReward> abstract;
  template <class V>
  void Describe(V& v) {
    v("reward", reward);
    v("shared", shared);
    v("concrete", concrete);
    v("list", list);
    v("byId", byId);
    v("abstract", abstract);
  }
};

class Polymorphism : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is static state shared by the whole process, so names left by other tests are
    // cleared before the known set is registered.
    TypeRegistry::Reset();
    // The derived type comes first, then the base through which it may be read. A name is valid
    // just for members of that base family.
    TypeRegistry::Register<CurrencyReward, Reward>("r_curr");
    TypeRegistry::Register<GiftReward, Reward>("r_gift");
    TypeRegistry::Register<MultiReward, Reward>("r_multi");
    TypeRegistry::Register<LeveledAchievement, Achievement>("ach_lvld");
    TypeRegistry::Register<ConcreteReward, AbstractReward>("r_conc");
  }
  // Clears the names again so that tests outside this fixture do not see them.
  void TearDown() override { TypeRegistry::Reset(); }

  static std::unique_ptr<CurrencyReward> Currency(int amount, std::string currency) {
    auto r = std::make_unique<CurrencyReward>();
    r->amount = amount;
    r->currency = std::move(currency);
    return r;
  }
};

TEST_F(Polymorphism, DerivedValueCarriesTypeFirstAndComesBackAsItself) {
  Holder h;
  h.reward = Currency(5, "gems");
  const Json doc = json::ToJson(h);
  ASSERT_TRUE(doc["reward"].is_object());
  // The document keeps keys in insertion order, so being first here means being first in the text.
  EXPECT_EQ(doc["reward"].begin().key(), "$type");
  EXPECT_EQ(json::Dump(doc["reward"]), R"({"$type":"r_curr","amt":5,"cur":"gems"})");

  Holder back;
  json::Populate(json::Parse(json::Dump(doc)), back);
  auto* currency = dynamic_cast<CurrencyReward*>(back.reward.get());
  ASSERT_NE(currency, nullptr);
  EXPECT_EQ(currency->amount, 5);
  EXPECT_EQ(currency->currency, "gems");
}

// The declared type already says what to create, so an object of exactly that type is written
// without a tag, and text without a tag creates the declared type.
TEST_F(Polymorphism, ValueOfTheDeclaredTypeCarriesNoTag) {
  Holder h;
  h.reward = std::make_unique<Reward>();
  h.reward->amount = 3;
  h.concrete = Currency(2, "coins");
  const Json doc = json::ToJson(h);
  EXPECT_EQ(json::Dump(doc["reward"]), R"({"amt":3})");
  EXPECT_EQ(json::Dump(doc["concrete"]), R"({"amt":2,"cur":"coins"})");

  Holder back;
  json::Populate(doc, back);
  ASSERT_NE(back.reward, nullptr);
  // typeid compares the exact type; a dynamic_cast to Reward would accept a derived object too.
  EXPECT_EQ(typeid(*back.reward), typeid(Reward));
  ASSERT_NE(back.concrete, nullptr);
  EXPECT_EQ(back.concrete->amount, 2);
}

TEST_F(Polymorphism, SharedPointersNullsAndNestedListsRoundTrip) {
  Holder h;
  h.shared = std::make_shared<GiftReward>();
  auto multi = std::make_unique<MultiReward>();
  multi->parts.push_back(Currency(1, "a"));
  // A null in a list is an element in its own right. It is written as null and keeps its place on
  // reading, unlike an element of unknown type, which is dropped.
  multi->parts.push_back(nullptr);
  multi->parts.push_back(std::make_unique<GiftReward>());
  h.list.push_back(std::move(multi));
  h.byId["x"] = Currency(9, "b");
  const std::string text = json::SerializeText(h);
  EXPECT_EQ(text,
            R"({"reward":null,"shared":{"$type":"r_gift","amt":0,"g":1},"concrete":null,)"
            R"("list":[{"$type":"r_multi","amt":0,"parts":[{"$type":"r_curr","amt":1,"cur":"a"},null,)"
            R"({"$type":"r_gift","amt":0,"g":1}]}],"byId":{"x":{"$type":"r_curr","amt":9,"cur":"b"}},"abstract":null})");
  Holder back;
  // Filled beforehand so that the null in the text has something to clear.
  back.reward = Currency(1, "old");
  json::PopulateText(text, back);
  EXPECT_EQ(back.reward, nullptr);
  EXPECT_NE(dynamic_cast<GiftReward*>(back.shared.get()), nullptr);
  ASSERT_EQ(back.list.size(), 1u);
  auto* m = dynamic_cast<MultiReward*>(back.list[0].get());
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->parts.size(), 3u);
  EXPECT_NE(dynamic_cast<CurrencyReward*>(m->parts[0].get()), nullptr);
  EXPECT_EQ(m->parts[1], nullptr);
  EXPECT_NE(dynamic_cast<GiftReward*>(m->parts[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<CurrencyReward*>(back.byId.at("x").get()), nullptr);
  // Writing the result again compares amounts and strings that the checks above do not look at.
  EXPECT_EQ(json::SerializeText(back), text);
}

TEST_F(Polymorphism, ReadingMakesAFreshObjectOfTheNamedType) {
  // The pointee is replaced, not populated: fields the text leaves out take the new object's defaults.
  Holder h;
  h.reward = Currency(1, "gems");
  // The old object had "gems" and the text does not mention the currency, so "coins" shows that a
  // new object was made.
  json::PopulateText(R"({"reward":{"$type":"r_curr","amt":2}})", h);
  auto* c = dynamic_cast<CurrencyReward*>(h.reward.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->amount, 2);
  EXPECT_EQ(c->currency, "coins");
  json::PopulateText(R"({"reward":{"$type":"r_gift"}})", h);
  EXPECT_NE(dynamic_cast<GiftReward*>(h.reward.get()), nullptr);
  // The writer puts the tag first; a file edited by hand may have it anywhere.
  json::PopulateText(R"({"reward":{"amt":5,"$type":"r_curr"},"list":[{"amt":6,"$type":"r_gone"}]})", h);
  // With the tag after "amt", the reader has to find the tag before it can create the object and
  // fill it.
  c = dynamic_cast<CurrencyReward*>(h.reward.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->amount, 5);
  // The element's unknown tag comes second as well, and it is still recognised and dropped.
  EXPECT_TRUE(h.list.empty());
}

TEST_F(Polymorphism, UnknownTypeInAListDropsOnlyThatElement) {
  std::vector<std::string> skipped;
  json::ReadOptions options;
  // The reader adds the dropped names to this vector, in the order of the text.
  options.skippedTypeNames = &skipped;
  Holder h;
  json::PopulateText(R"({"list":[{"$type":"r_curr","amt":1},{"$type":"r_gone","amt":2},)"
                     R"({"$type":"r_gift","amt":3},{"amt":4},{"$type":"r_gone2"}]})",
                     h, options);
  // Of five elements, two have unknown names, leaving amounts 1, 3 and 4. The element without a
  // tag becomes a plain Reward.
  ASSERT_EQ(h.list.size(), 3u);
  EXPECT_EQ(typeid(*h.list[0]), typeid(CurrencyReward));
  EXPECT_EQ(h.list[0]->amount, 1);
  EXPECT_EQ(typeid(*h.list[1]), typeid(GiftReward));
  EXPECT_EQ(h.list[1]->amount, 3);
  EXPECT_EQ(typeid(*h.list[2]), typeid(Reward));
  EXPECT_EQ(h.list[2]->amount, 4);
  EXPECT_EQ(skipped, (std::vector<std::string>{"r_gone", "r_gone2"}));
}

// The elements are plain values with no virtual functions, so no type is chosen by tag here; an
// unknown tag still marks the element as one to drop.
struct PopupList {
  struct Entry {
    int lvl = 0;
    template <class V>
    void Describe(V& v) {
      v("lvl", lvl);
    }
  };
  std::vector<Entry> entries;
  template <class V>
  void Describe(V& v) {
    v("entries", entries);
  }
};

TEST_F(Polymorphism, UnknownTypeInAListOfPlainRecordsIsDroppedToo) {
  PopupList p;
  json::PopulateText(R"({"entries":[{"lvl":1},{"$type":"r_gone","lvl":2},{"lvl":3}]})", p);
  ASSERT_EQ(p.entries.size(), 2u);
  EXPECT_EQ(p.entries[0].lvl, 1);
  EXPECT_EQ(p.entries[1].lvl, 3);
}

// A single member or a map value is not a list element that can be left out, so the error reaches
// the caller with the name and the place.
TEST_F(Polymorphism, UnknownTypeAnywhereElseIsAnError) {
  struct Case {
    const char* text;
    const char* path;
  };
  const Case kCases[] = {
      {R"({"reward":{"$type":"r_gone"}})", "reward"},
      {R"({"shared":{"$type":"r_gone"}})", "shared"},
      {R"({"byId":{"k":{"$type":"r_gone"}}})", "byId.k"},
  };
  for (const auto& c : kCases) {
    Holder h;
    try {
      json::PopulateText(c.text, h);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const UnknownTypeError& e) {
      EXPECT_EQ(e.TypeName(), "r_gone");
      EXPECT_EQ(e.Path(), c.path);
    }
  }
}

struct Wrapper {
  Holder holder;
  std::vector<Holder> holders;
  template <class V>
  void Describe(V& v) {
    v("holder", holder);
    v("holders", holders);
  }
};

TEST_F(Polymorphism, UnknownTypeInsideAListElementIsNotDropped) {
  Wrapper w;
  try {
    // The unknown tag belongs to a member of the second element and not to the element itself.
    // Dropping the whole Holder would lose data of known types, so the read fails.
    json::PopulateText(R"({"holders":[{"reward":{"$type":"r_curr"}},{"reward":{"$type":"r_gone"}}]})", w);
    FAIL() << "accepted";
  } catch (const UnknownTypeError& e) {
    EXPECT_EQ(e.Path(), "holders[1].reward");
  }
  // An element of an inner list is still that inner list's own element.
  json::PopulateText(R"({"holder":{"list":[{"$type":"r_multi","parts":[{"$type":"r_gone"},{"$type":"r_gift"}]}]}})", w);
  // Here the unknown object is an element of "parts" itself, so of its two elements just the gift
  // remains.
  auto* m = dynamic_cast<MultiReward*>(w.holder.list.at(0).get());
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->parts.size(), 1u);
  EXPECT_NE(dynamic_cast<GiftReward*>(m->parts[0].get()), nullptr);
}

// With skipping off, a list follows the same rule as any other place.
TEST_F(Polymorphism, SkippingCanBeTurnedOff) {
  json::ReadOptions options;
  options.skipUnknownTypesInLists = false;
  Holder h;
  EXPECT_THROW(json::PopulateText(R"({"list":[{"$type":"r_gone"}]})", h, options), UnknownTypeError);
}

TEST_F(Polymorphism, TagsThatCannotBeHonouredAreErrorsNotSkips) {
  // These must not be reported as unknown types, because that error is what lets a list drop an
  // element. A registered name of the wrong family would then vanish from a list unnoticed.
  const char* kCases[] = {
      R"({"reward":{"$type":"ach_lvld"}})",                 // registered, but not a Reward
      R"({"list":[{"$type":"ach_lvld"}]})",                 // the same inside a list: not dropped
      R"({"reward":{"$type":5}})",                          // not a string
      R"({"reward":[]})",                                   // not an object
      R"({"abstract":{"v":1}})",                            // abstract base and no tag
      R"({"concrete":{"$type":"r_gift"}})",                 // another type for a concrete member
  };
  for (const char* text : kCases) {
    Holder h;
    try {
      json::PopulateText(text, h);
      ADD_FAILURE() << "accepted " << text;
    } catch (const UnknownTypeError& e) {
      ADD_FAILURE() << "reported as unknown: " << text << " " << e.what();
    } catch (const JsonError&) {
    }
  }
  Holder h;
  // The matching good input: a tag makes the abstract member readable, and a concrete member
  // accepts its own name.
  json::PopulateText(R"({"abstract":{"$type":"r_conc","v":4},"concrete":{"$type":"r_curr","amt":1}})", h);
  ASSERT_NE(h.abstract, nullptr);
  EXPECT_EQ(h.abstract->Kind(), 1);
  ASSERT_NE(h.concrete, nullptr);
  EXPECT_EQ(h.concrete->amount, 1);
}

TEST_F(Polymorphism, TheTextWrittenWithoutADocumentIsTheDocumentsText) {
  Holder h;
  h.reward = Currency(5, "gems");
  h.shared = std::make_shared<GiftReward>();
  h.concrete = Currency(2, "coins");
  auto multi = std::make_unique<MultiReward>();
  multi->parts.push_back(Currency(1, "a"));
  multi->parts.push_back(nullptr);
  h.list.push_back(std::move(multi));
  h.list.push_back(std::make_unique<Reward>());
  h.byId["z"] = Currency(3, "z");
  h.byId["a"] = nullptr;
  h.abstract = std::make_unique<ConcreteReward>();
  EXPECT_EQ(json::SerializeText(h), json::Dump(json::ToJson(h)));
  EXPECT_EQ(json::SerializeText(Holder{}), json::Dump(json::ToJson(Holder{})));
  // Naming Reward as the declared type lets the writer see that the element is really a
  // MultiReward and tag it.
  EXPECT_EQ(json::SerializePolymorphicText<Reward>(*h.list[0]), json::Dump(json::ToJsonPolymorphic<Reward>(*h.list[0])));

  // Too deep for any reader: refused by both.
  auto deep = std::make_unique<MultiReward>();
  // Points at the innermost reward so that the next one can be attached without walking down
  // again.
  MultiReward* last = deep.get();
  // Each reward adds an object and an array, so the 601 rewards nest about 1200 levels deep.
  // Writing such text would produce something the reader refuses.
  for (int i = 0; i < 600; ++i) {
    auto next = std::make_unique<MultiReward>();
    // Taken before the move, since the unique_ptr is empty afterwards.
    MultiReward* raw = next.get();
    last->parts.push_back(std::move(next));
    last = raw;
  }
  EXPECT_THROW(json::Dump(json::ToJsonPolymorphic<Reward>(*deep)), JsonError);
  EXPECT_THROW(json::SerializePolymorphicText<Reward>(*deep), JsonError);
}

// Writing the object as a plain Reward would lose its real type without notice, so both ways of
// writing fail. A list offers no way out either: skipping applies to reading.
TEST_F(Polymorphism, WritingAnUnregisteredRuntimeTypeFails) {
  Holder h;
  h.reward = std::make_unique<SecretReward>();
  EXPECT_THROW(json::ToJson(h), JsonError);
  EXPECT_THROW(json::SerializeText(h), JsonError);
  // Registered under another base only: still no name for this member.
  Holder g;
  g.list.push_back(std::make_unique<SecretReward>());
  EXPECT_THROW(json::ToJson(g), JsonError);
}

TEST_F(Polymorphism, TopLevelPolymorphicValuesAsText) {
  // The "JSON inside a string" form that reward data uses.
  const auto original = Currency(7, "gems");
  // The explicit template argument makes Reward the declared type, which is why the tag appears.
  // The object's own type would need none.
  const std::string text = json::SerializePolymorphicText<Reward>(*original);
  EXPECT_EQ(text, R"({"$type":"r_curr","amt":7,"cur":"gems"})");
  const auto back = json::DeserializeText<std::unique_ptr<Reward>>(text);
  auto* c = dynamic_cast<CurrencyReward*>(back.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->currency, "gems");

  const std::string indented = json::SerializePolymorphicText<Reward>(*original, true);
  EXPECT_EQ(indented, "{\n  \"$type\": \"r_curr\",\n  \"amt\": 7,\n  \"cur\": \"gems\"\n}");

  // A derived object seen through its base cannot be written as the base without losing members.
  const Reward& asBase = *original;
  // The static type is Reward but the object is a CurrencyReward, and this call has no place for a
  // tag.
  EXPECT_THROW(json::ToJson(asBase), JsonError);
  Reward& mutableBase = *back;
  // Populating has the same limit: through the base reference, the derived members could not be
  // filled.
  EXPECT_THROW(json::Populate(json::Parse("{}"), mutableBase), JsonError);
  // The outermost value is not a list element, so an unknown name is an error here too.
  EXPECT_THROW(json::DeserializeText<std::unique_ptr<Reward>>(R"({"$type":"r_gone"})"), UnknownTypeError);
}

// The object already exists, so a tag cannot choose its type and is merely checked. Its own name
// passes, another registered name is a JsonError, and an unregistered one is an UnknownTypeError.
TEST_F(Polymorphism, ARecordMayCarryItsOwnName) {
  CurrencyReward c;
  json::PopulateText(R"({"$type":"r_curr","amt":3})", c);
  EXPECT_EQ(c.amount, 3);
  EXPECT_THROW(json::PopulateText(R"({"$type":"r_gift"})", c), JsonError);
  EXPECT_THROW(json::PopulateText(R"({"$type":"r_gone"})", c), UnknownTypeError);
}

// Builds the text by repetition, so a depth of 100000 needs no nested objects and no recursion.
// Depth 1 gives one r_multi whose "parts" holds a single r_gift.
std::string NestedMulti(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"$type":"r_multi","parts":[)";
  text += R"({"$type":"r_gift"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST_F(Polymorphism, RecursiveRecordsReadToAReasonableDepthOnly) {
  auto shallow = json::DeserializeText<std::unique_ptr<Reward>>(NestedMulti(100));
  int depth = 0;
  // Follows the first part down until the cast fails at the innermost gift, so the count is the
  // number of r_multi layers.
  for (Reward* r = shallow.get(); auto* m = dynamic_cast<MultiReward*>(r); r = m->parts.at(0).get()) ++depth;
  EXPECT_EQ(depth, 100);
  // A crafted file nesting far deeper is refused instead of exhausting the stack.
  EXPECT_THROW(json::DeserializeText<std::unique_ptr<Reward>>(NestedMulti(100000)), JsonError);
  // The refusal leaves no trace: the next read of this thread starts from the top again.
  EXPECT_NO_THROW(json::DeserializeText<std::unique_ptr<Reward>>(NestedMulti(200)));
}

TEST_F(Polymorphism, SeveralThreadsSerializeAtOnce) {
  // Each thread writes and reads its own records; the registry is shared and only read.
  auto textFor = [](int n) {
    // Every call builds a Holder of its own, so threads share no record.
    Holder h;
    h.reward = Currency(n, "c" + std::to_string(n));
    h.list.push_back(std::make_unique<GiftReward>());
    h.list.push_back(Currency(n + 1, "d"));
    return json::SerializeText(h);
  };
  // Computed on one thread before the others start, as the reference for their results. The
  // threads only read it.
  std::vector<std::string> expected;
  for (int t = 0; t < 4; ++t) expected.push_back(textFor(t));
  // One element per thread means no two threads write to the same object. The totals are checked
  // after the join, which keeps test assertions out of the threads.
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        Holder back;
        json::PopulateText(expected[static_cast<std::size_t>(t)], back);
        if (json::SerializeText(back) != textFor(t)) ++mismatches[static_cast<std::size_t>(t)];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches, (std::vector<int>{0, 0, 0, 0}));
}

// ---- The registry itself -----------------------------------------------------------------------

TEST_F(Polymorphism, NamesAndTypesAreOneToOne) {
  // The extra parentheses stop the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_THROW((TypeRegistry::Register<GiftReward, Reward>("r_curr")), std::invalid_argument);
  EXPECT_THROW((TypeRegistry::Register<CurrencyReward, Reward>("r_other")), std::invalid_argument);
  EXPECT_THROW((TypeRegistry::Register<SecretReward, Reward>("")), std::invalid_argument);
  // Repeating an identical registration is allowed, so registering the same set twice does no
  // harm.
  EXPECT_NO_THROW((TypeRegistry::Register<CurrencyReward, Reward>("r_curr")));
  EXPECT_EQ(TypeRegistry::NameOf(typeid(CurrencyReward)), "r_curr");
  EXPECT_EQ(TypeRegistry::TypeOf("r_curr"), std::type_index(typeid(CurrencyReward)));
  // The refused registration above must leave nothing behind.
  EXPECT_FALSE(TypeRegistry::TypeOf("r_other").has_value());
}

// An alias works in one direction, from an old name in the text to the type. NameOf still gives
// the registered name, so reading and writing again replaces the old name.
TEST_F(Polymorphism, AnAliasReadsOldTextButWritingKeepsTheName) {
  // An alias for a name that is not registered is refused with false and not stored, so the target
  // has to be registered first.
  EXPECT_FALSE(TypeRegistry::AddAlias("old_curr", "r_missing"));
  EXPECT_FALSE(TypeRegistry::TypeOf("old_curr").has_value());
  ASSERT_TRUE(TypeRegistry::AddAlias("old_curr", "r_curr"));
  // Adding the same alias again succeeds; pointing it at another type, or using a registered name
  // as an alias, throws.
  EXPECT_TRUE(TypeRegistry::AddAlias("old_curr", "r_curr"));
  EXPECT_THROW(TypeRegistry::AddAlias("old_curr", "r_gift"), std::invalid_argument);
  EXPECT_THROW(TypeRegistry::AddAlias("r_gift", "r_curr"), std::invalid_argument);

  Holder h;
  json::PopulateText(R"({"reward":{"$type":"old_curr","amt":6}})", h);
  ASSERT_NE(dynamic_cast<CurrencyReward*>(h.reward.get()), nullptr);
  EXPECT_EQ(json::Dump(json::ToJson(h)["reward"]), R"({"$type":"r_curr","amt":6,"cur":"coins"})");
}

TEST_F(Polymorphism, ResetForgetsEverything) {
  TypeRegistry::AddAlias("old_curr", "r_curr");
  // Reset has to clear both directions of the lookup and the aliases. A leftover in one of them
  // would clash with the new registration at the end.
  TypeRegistry::Reset();
  EXPECT_FALSE(TypeRegistry::TypeOf("r_curr").has_value());
  EXPECT_FALSE(TypeRegistry::TypeOf("old_curr").has_value());
  EXPECT_FALSE(TypeRegistry::NameOf(typeid(CurrencyReward)).has_value());
  Holder h;
  h.reward = Currency(1, "x");
  // The object is intact, but without a name it can no longer be written.
  EXPECT_THROW(json::ToJson(h), JsonError);
  // After a reset the same names may be given to other types.
  EXPECT_NO_THROW((TypeRegistry::Register<GiftReward, Reward>("r_curr")));
}

}  // namespace
