/*
 * Checks that an advert system answers with the components beside it on its game object, the first
 * of each kind and only while that one is enabled, and that it moves to the DontDestroyOnLoad
 * scene unless a flag set before activation says otherwise.
 */
#include <gtest/gtest.h>

#include "platform/engine/scene.h"
#include "tests/services/ads/ads_test_support.h"

namespace ads_test {
namespace {

TEST_F(AdsTest, ASystemOffersTheFirstComponentOfEachKindOnItsObjectWhileItIsOn) {
  auto* go = engine::GameObject::Create("sys");
  // Inactive until all components are added, so the system wakes with its neighbours in place.
  go->SetActive(false);
  auto* first = go->AddComponent<FakeRewarded>();
  go->AddComponent<FakeRewarded>();  // a second one, never offered
  auto* interstitial = go->AddComponent<FakeInterstitial>();
  auto* adverts = go->AddComponent<zindle::AAdverts>();
  go->SetActive(true);

  EXPECT_EQ(adverts->RewardedVideo(), static_cast<zindle::IRewardedVideoAds*>(first));
  EXPECT_EQ(adverts->Interstitial(), static_cast<zindle::IInterstitialAds*>(interstitial));
  EXPECT_EQ(adverts->Banner(), nullptr);
  EXPECT_EQ(adverts->Popup(), nullptr);

  first->SetEnabled(false);
  // Switched off, it offers nothing: the second one does not stand in for it.
  EXPECT_EQ(adverts->RewardedVideo(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(adverts->RewardedVideo(), static_cast<zindle::IRewardedVideoAds*>(first));

  engine::Destroy(first);
  // Once the first component is destroyed, the second still does not take its place.
  Frame();
  EXPECT_EQ(adverts->RewardedVideo(), nullptr);
}

TEST_F(AdsTest, ASystemIsKeptAcrossSceneLoadsUnlessToldOtherwise) {
  System kept = MakeSystem("kept");
  auto* go = engine::GameObject::Create("local");
  go->SetActive(false);
  auto* local = go->AddComponent<zindle::AAdverts>();
  // Set before activation, while the system has not yet woken.
  local->SetDontDestroyOnLoad = false;
  go->SetActive(true);
  EXPECT_EQ(kept.adverts->GetGameObject()->scene()->name(), "DontDestroyOnLoad");
  EXPECT_NE(local->GetGameObject()->scene()->name(), "DontDestroyOnLoad");
}

}  // namespace
}  // namespace ads_test
