/*
 * Loads currency definition files from disk with LoadCurrencyDefinitions and checks the list, or
 * the error, that comes back. One test reads the project's own content folder and then resolves a
 * currency by its id through a registered GlobalData asset. The other writes a small folder with
 * one bad definition.
 */
#include <filesystem>
#include <fstream>

#include "economy/currency/currency_content.h"
#include "tests/support/currency_test_support.h"

namespace currency_test {
namespace {

using ContentTest = CurrencyTest;

TEST_F(ContentTest, TheGamesCoinsAreADoubleCurrencyInTheGlobalList) {
  auto* list = zindle::LoadCurrencyDefinitions(std::string(ZINDLE_SOURCE_DIR) + "/content/currencies");
  ASSERT_NE(list, nullptr);
  auto* coinsDef = dynamic_cast<zindle::CurrencyDefinitionDouble*>(list->GetCurrencyDefinition("coins"));
  ASSERT_NE(coinsDef, nullptr) << "rewards, purchases and analytics name the double currency coins";
  EXPECT_GE(coinsDef->InitialAmount, 0.0);
  EXPECT_FALSE(coinsDef->TextSpriteName.empty());

  auto data = std::make_unique<zindle::GlobalData>();
  // The list must be registered before an amount is built from the bare id, because that lookup
  // has to end at the same definition object as the one found above.
  data->RegisteredScriptableObjectList = std::vector<zindle::GlobalData::RegisteredScriptableObjectData>{
      {{"CurrencyDefinitions", ""}, engine::Ref<engine::ScriptableObject>(list)}};
  engine::Resources::RegisterAsset("GlobalData", std::move(data));
  EXPECT_EQ(zindle::CurrencyAmountDouble("coins", 1).CurrencyDefinition, coinsDef);
}

TEST_F(ContentTest, ABadFileIsNamed) {
  const auto folder = dir_ / "currencies";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "bad.json") << R"({"kind":"CurrencyDefinitionFloat","name":"x","definition":{}})";
  // The list file is well formed and empty, which leaves bad.json to blame.
  std::ofstream(folder / "currencies.json") << R"({"name":"L","available":[]})";
  try {
    zindle::LoadCurrencyDefinitions(folder.string());
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace currency_test
