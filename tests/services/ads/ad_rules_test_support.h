#pragma once
// The game's advert rules on a stage of their own: loaded save data, remote values from a table,
// a level manager whose level index the test sets, and the single-system advert service over
// hand-set advert components (ads_test::System) or, in the mediated tests, over the SDK stand-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/variables/variables.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/loading_overlay/loading_overlay.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/sdk/ad_mediation.h"
#include "services/ads/mediated/mediated_adverts.h"
#include "services/ads/single_ads_manager.h"
#include "tests/services/ads/ads_test_support.h"
#include "tests/support/loaded_save_data.h"
#include "tests/support/table_remote.h"

namespace ad_rules_test {

class AdRulesTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    test_support::LoadedSaveDataTest::SetUp();
    zindle::RemoteConfigFetcher::SetService(&remote);
    levelIndex = engine::Resources::RegisterAsset("Variables/CurrentLevelIndex", std::make_unique<zindle::IntVariable>());
    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    go->SetActive(false);
    go->AddComponent<zindle::LevelManager>()->_currentLevelIndex = levelIndex;
    go->SetActive(true);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    test_support::LoadedSaveDataTest::TearDown();
    zindle::RemoteConfigFetcher::SetService(nullptr);
  }

  // The advert service over one system, linked (it links as it starts, in the next frame).
  zindle::SingleAdsManager* Serve(zindle::AAdverts* adverts) {
    auto* go = engine::GameObject::Create("Ads");
    go->SetActive(false);
    auto* m = go->AddComponent<zindle::SingleAdsManager>();
    m->MoveUnderGlobalManager = false;
    m->Adverts = adverts;
    go->SetActive(true);
    return m;
  }

  void SetLevel(int index) { levelIndex->SetValue(index); }
  static int Overlay() { return zindle::LoadingOverlay::PendingRequests(); }
  static float TimeScale() { return engine::Time::timeScale(); }

  test_support::TableRemote remote;
  zindle::IntVariable* levelIndex = nullptr;
  engine::ScopedLogCapture logs;
};

// The same over the mediated advert system on a fresh SDK stand-in.
class MediatedAdRulesTest : public AdRulesTest {
 protected:
  using Call = engine::AdMediation::Request::Call;

  void SetUp() override {
    AdRulesTest::SetUp();
    engine::AdMediation::ResetShared();
  }
  void TearDown() override {
    AdRulesTest::TearDown();
    engine::AdMediation::ResetShared();
  }
  static engine::AdMediation& Sdk() { return engine::AdMediation::Shared(); }

  // The system with one component of each kind given (a pointer to each is set), served.
  template <class... Kinds>
  zindle::SingleAdsManager* ServeMediated(Kinds**... components) {
    engine::GameObject* go = engine::GameObject::Create("MediatedAdverts");
    go->SetActive(false);
    ((*components = go->AddComponent<Kinds>()), ...);
    auto* adverts = go->AddComponent<zindle::MediatedAdverts>();
    adverts->AndroidAppID = "test-app-key";
    go->SetActive(true);
    return Serve(adverts);
  }
};

}  // namespace ad_rules_test
