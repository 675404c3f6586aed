/*
 * Checks how pointers to assets are saved as text ids and turned back into pointers. An
 * AssetDictionary maps ids to live assets in both directions; the serializer asks it for an id
 * when writing and for an asset when reading. A pointer with no id, or an id with no matching
 * asset, becomes null instead of an error, and a reader may collect the ids that failed. The
 * fixture tests share one small dictionary, while the last two build their own to test its entry
 * rules and asset lifetime.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/serialization/asset_dictionary.h"
#include "platform/serialization/serializer.h"

namespace json = engine::json;
using json::AssetDictionary;
using json::Json;
using json::JsonError;

namespace {

// Two separate asset types are needed so that an id can exist in the dictionary and still be wrong
// for the field that reads it.
struct CurrencyDefinition : engine::ScriptableObject {
  using ScriptableObject::ScriptableObject;
};
struct SkinDefinition : engine::ScriptableObject {
  using ScriptableObject::ScriptableObject;
};

// Holds an asset in each supported shape: plain pointer, pointer to const, Ref, and both kinds
// inside containers. Describe serves reading and writing alike, and its call order fixes the key
// order in the expected texts.
struct QuestState {
  CurrencyDefinition* currency = nullptr;
  const SkinDefinition* skin = nullptr;
  engine::Ref<SkinDefinition> skinRef;
  std::vector<CurrencyDefinition*> list;
  std::map<std::string, engine::Ref<CurrencyDefinition>> byKey;
  template <class V>
  void Describe(V& v) {
    v("cur", currency);
    v("skin", skin);
    v("ref", skinRef);
    v("list", list);
    v("map", byKey);
  }
};

class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    dict.AddEntry(&coins);
    // The id differs from the asset's own name, so a writer that used the name would give "ball"
    // and fail.
    dict.AddEntry("skin-1", &ball);
  }
  CurrencyDefinition coins{"coins"};
  CurrencyDefinition gems{"gems"};  // not in the dictionary
  SkinDefinition ball{"ball"};
  AssetDictionary dict;

  QuestState Sample() {
    QuestState q;
    q.currency = &coins;
    q.skin = &ball;
    q.skinRef = &ball;
    // A registered, an unregistered and a null entry: with the dictionary they are written as
    // "coins", null, null, so the list keeps its length and positions.
    q.list = {&coins, &gems, nullptr};
    q.byKey = {{"a", engine::Ref<CurrencyDefinition>(&coins)}};
    return q;
  }
};

TEST_F(Assets, RoundTripByIdWithADictionary) {
  const Json doc = json::ToJson(Sample(), &dict);
  EXPECT_EQ(json::Dump(doc), R"({"cur":"coins","skin":"skin-1","ref":"skin-1","list":["coins",null,null],"map":{"a":"coins"}})");
  EXPECT_EQ(json::SerializeText(Sample(), false, &dict), json::Dump(doc));
  QuestState back;
  json::Populate(doc, back, &dict);
  EXPECT_EQ(back.currency, &coins);
  EXPECT_EQ(back.skin, &ball);
  EXPECT_EQ(back.skinRef.Get(), &ball);
  EXPECT_EQ(back.list, (std::vector<CurrencyDefinition*>{&coins, nullptr, nullptr}));
  EXPECT_EQ(back.byKey.at("a").Get(), &coins);
}

TEST_F(Assets, WithoutADictionaryEveryAssetIsNull) {
  EXPECT_EQ(json::SerializeText(Sample()), R"({"cur":null,"skin":null,"ref":null,"list":[null,null,null],"map":{"a":null}})");
  // Starts from filled fields, so the nulls checked below prove that reading overwrote the old
  // pointers.
  QuestState back = Sample();
  std::vector<std::string> unresolved;
  json::ReadOptions options;
  options.unresolvedAssetIds = &unresolved;
  json::PopulateText(R"({"cur":"coins","skin":null})", back, options);
  EXPECT_EQ(back.currency, nullptr);
  EXPECT_EQ(back.skin, nullptr);
  // Only the id that was looked up and not found is listed; the explicit null for "skin" is not a
  // failure.
  EXPECT_EQ(unresolved, (std::vector<std::string>{"coins"}));
}

TEST_F(Assets, IdsThatGiveNoAssetReadAsNullAndAreReported) {
  std::vector<std::string> unresolved;
  json::ReadOptions options;
  options.dictionary = &dict;
  options.unresolvedAssetIds = &unresolved;
  QuestState back = Sample();
  // "skin-1" names a skin, not a currency; "gems" is not in the dictionary.
  json::PopulateText(R"({"cur":"skin-1","skin":"gems","ref":"skin-1","list":["coins","nope"]})", back, options);
  EXPECT_EQ(back.currency, nullptr);
  EXPECT_EQ(back.skin, nullptr);
  EXPECT_EQ(back.skinRef.Get(), &ball);
  EXPECT_EQ(back.list, (std::vector<CurrencyDefinition*>{&coins, nullptr}));
  // The failed ids come in reading order, whether the id is unknown or names an asset of the wrong
  // type.
  EXPECT_EQ(unresolved, (std::vector<std::string>{"skin-1", "gems", "nope"}));
}

TEST_F(Assets, AnAssetIdMustBeTextOrNull) {
  QuestState back;
  try {
    json::PopulateText(R"({"list":["coins",5]})", back, json::ReadOptions{&dict});
    FAIL() << "accepted";
  } catch (const JsonError& e) {
    EXPECT_EQ(e.Path(), "list[1]");
  }
}

TEST_F(Assets, DestroyedAssetsAreWrittenAndReadAsNull) {
  auto* temp = new CurrencyDefinition("temp");
  dict.AddEntry(temp);
  QuestState q;
  q.currency = temp;
  EXPECT_EQ(json::ToJson(q, &dict)["cur"], "temp");
  // Unload ends the asset while its memory stays allocated until the delete below, so q.currency
  // can still be examined and must now be written as null.
  temp->Unload();
  EXPECT_EQ(json::ToJson(q, &dict)["cur"], nullptr);
  QuestState back;
  json::PopulateText(R"({"cur":"temp"})", back, json::ReadOptions{&dict});
  EXPECT_EQ(back.currency, nullptr);
  delete temp;
}

TEST(AssetDictionary, EntriesFollowTheRules) {
  // The first two share a name and therefore a default id, which sets up the clash tested below.
  CurrencyDefinition coins("coins"), other("coins"), gems("gems");
  AssetDictionary d;
  d.AddEntry(&coins);
  d.AddEntry("again", &coins);  // the asset is already present: ignored
  EXPECT_EQ(*d.IdOf(&coins), "coins");
  EXPECT_EQ(d.AssetOf("again"), nullptr);
  EXPECT_EQ(d.Size(), 1u);
  EXPECT_THROW(d.AddEntry(&other), std::invalid_argument);  // same id, another asset
  EXPECT_THROW(d.AddEntry("x", nullptr), std::invalid_argument);
  EXPECT_THROW(d.AddEntry("", &gems), std::invalid_argument);
  d.AddEntry("g", &gems);
  EXPECT_EQ(d.AssetOf("g"), &gems);
  EXPECT_EQ(d.IdOf(&other), nullptr);
  d.Clear();
  EXPECT_TRUE(d.Empty());
  EXPECT_EQ(d.AssetOf("coins"), nullptr);
}

TEST(AssetDictionary, TheIdOfADestroyedAssetIsFreeAgain) {
  CurrencyDefinition replacement("coins");
  AssetDictionary d;
  {
    CurrencyDefinition coins("coins");
    d.AddEntry(&coins);
  }
  EXPECT_EQ(d.AssetOf("coins"), nullptr);
  // With a live holder of "coins" this call would throw std::invalid_argument, so its success
  // shows that the destroyed asset no longer owns the id.
  d.AddEntry(&replacement);
  EXPECT_EQ(d.AssetOf("coins"), &replacement);
  EXPECT_EQ(*d.IdOf(&replacement), "coins");
}

}  // namespace
