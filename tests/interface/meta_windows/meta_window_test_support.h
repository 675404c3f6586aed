#pragma once
// The level-window fixture with the save data loaded on request (the remote fetch ended, its
// answers given from a table) and term tables in two languages.

#include <gtest/gtest.h>

#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/save/save_data.h"
#include "platform/localization/localizer.h"
#include "tests/interface/level_windows/level_window_test_support.h"
#include "tests/support/real_time_wait.h"
#include "tests/support/table_remote.h"

namespace metawindowtest {

class MetaWindowTest : public levelwindowtest::LevelWindowTest {
 protected:
  void SetUp() override {
    LevelWindowTest::SetUp();
    zindle::RemoteConfigFetcher::SetService(&remote);
    engine::Localizer::Shared().LoadFromString(
        R"({"languages": ["English", "Spanish", "German"],
            "terms": {"Claim/Text": {"English": "Claim {[NUM]} quests", "Spanish": "Reclamar {[NUM]}"},
                      "No": {"English": "No"}, "Later": {"English": "Later"}}})");
  }
  void TearDown() override {
    zindle::SaveData::ResetClassState();
    zindle::RemoteConfigFetcher::Reset();
    LevelWindowTest::TearDown();
  }

  void LoadSaves() {
    zindle::SaveData::LoadAsync();
    zindle::RemoteConfigFetcher::OnFetchComplete(true);
    ASSERT_TRUE(test_support::StepUntilInRealTime([&] { Frames(1); }, [] { return zindle::SaveData::IsLoaded(); }));
  }

  test_support::TableRemote remote;
};

}  // namespace metawindowtest
