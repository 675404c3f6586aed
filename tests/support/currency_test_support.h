/*
 * Builds the world a currency test runs in and takes it down again. SetUp clears global state,
 * points storage at a new directory, then makes the player, the root object and two definitions.
 * From there a test can hand definitions straight to a manager through MakeManager or publish them
 * through ListGlobally. WriteCurrencyFile and DecryptedFile approach the same file from opposite
 * ends, one through the game's storage and the other through separate decryption code.
 */
#pragma once
// A fresh process per test with the game's storage settings, a player on the manual clock, a
// root object, and currency definitions ("coins" double, "gems" int) handed out by GlobalData.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "core/reload/global_data.h"
#include "core/saving/storage_settings.h"
#include "economy/currency/currency_manager.h"
#include "economy/currency/currency_so.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/engine/system_info.h"
#include "platform/serialization/serializer.h"
#include "tests/core/saving/saving_test_support.h"
#include "tests/support/data_directory.h"

namespace currency_test {

class CurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    dir_ = saving_test::UseFreshDataDirectory("zindle-currency");
    // A fatal failure here ends SetUp and GoogleTest skips the test body, but TearDown still runs,
    // with an empty dir_ and no player.
    ASSERT_FALSE(dir_.empty());
    zindle::RegisterCurrencyJsonTypes();
    player_ = std::make_unique<engine::Player>();
    player_->SetManualDelta(0.25f);
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();

    coins = Define<zindle::CurrencyDefinitionDouble>("coins", 100.0);
    gems = Define<zindle::CurrencyDefinitionInt>("gems", 5);
  }

  void TearDown() override {
    // The player goes first, while the queue, type registry and data directory it ran with are
    // still in place.
    player_.reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::json::TypeRegistry::Reset();
    test_support::LeaveDataDirectory(dir_);
  }

  // Ownership passes to Resources, so the returned pointer is borrowed. For "coins" the asset is
  // named coins_def and the sprite coins_outline.
  template <class Def, class T>
  Def* Define(const std::string& id, T initial) {
    auto d = std::make_unique<Def>();
    d->UniqueID = id;
    d->InitialAmount = initial;
    d->OutlineSprite = id + "_outline";
    return engine::Resources::RegisterAsset(id + "_def", std::move(d));
  }

  // Lists the definitions globally, in this order.
  zindle::CurrencyDefinitions* ListGlobally(std::vector<zindle::ABaseCurrencyDefinition*> defs) {
    auto list = std::make_unique<zindle::CurrencyDefinitions>();
    for (auto* d : defs) list->_availableCurrencies.emplace_back(d);
    // The counter gives each list its own asset name, CurrencyDefinitions1 and then
    // CurrencyDefinitions2, whereas GlobalData is registered under one fixed name.
    auto* registered = engine::Resources::RegisterAsset("CurrencyDefinitions" + std::to_string(++lists_), std::move(list));
    auto data = std::make_unique<zindle::GlobalData>();
    data->RegisteredScriptableObjectList = std::vector<zindle::GlobalData::RegisteredScriptableObjectData>{
        {{"CurrencyDefinitions", ""}, engine::Ref<engine::ScriptableObject>(registered)}};
    engine::Resources::RegisterAsset("GlobalData", std::move(data));
    return registered;
  }

  std::filesystem::path CurrencyFile() const { return dir_ / "_CRC.dat"; }

  std::string DecryptedFile() const {
    const auto raw = saving_test::ReadRawSettings();
    // Key word and salt are taken from the raw settings rather than from StorageSettings, which
    // keeps this check apart from the code it checks; a missing _CRC entry throws.
    return saving_test::DecryptIndependently(saving_test::ReadFile(CurrencyFile()), saving_test::kDeviceId,
                                             raw.keyWords.at("_CRC").get<std::string>(), raw.saltHex);
  }

  // Writes plain JSON as the game's encrypted currency file, through a storage of its own.
  void WriteCurrencyFile(const std::string& json) {
    zindle::JsonDataStorageDirty<zindle::CurrencySO> storage(
        "_CRC", zindle::StorageSettings::Current()->KeyWord("_CRC"), false, "dat");
    // On failure this returns from the helper only; the calling test carries on unless it checks
    // for fatal failures.
    ASSERT_TRUE(storage.Data() != nullptr);
    engine::json::PopulateText(json, *storage.Data(), zindle::AJsonDataStorage::MakeReadOptions(nullptr));
    storage.Save();
  }

  // A service component over coins and gems (or the given list), woken at once.
  template <class M = zindle::CurrencyManager>
  M* MakeManager(std::vector<zindle::ABaseCurrencyDefinition*> defs, bool async = false) {
    auto* go = engine::GameObject::Create("currency");
    // Inactive while the fields are set, so the component wakes with its load mode and definitions
    // already in place.
    go->SetActive(false);
    auto* m = go->AddComponent<M>();
    m->RegInGlobalManager = true;
    m->UseAsyncLoad = async;
    for (auto* d : defs) m->CurrencyDefinitions.emplace_back(d);
    go->SetActive(true);
    return m;
  }

  zindle::CurrencyDefinitionDouble* coins = nullptr;
  zindle::CurrencyDefinitionInt* gems = nullptr;
  std::filesystem::path dir_;
  std::unique_ptr<engine::Player> player_;
  int lists_ = 0;
};

}  // namespace currency_test
