#pragma once
// A test of the booted game in a data directory of its own, removed afterwards, and the coin
// balance as the wallet holds it.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "economy/currency/i_currency_manager.h"
#include "gameplay/root/zindle_game.h"

namespace test_support {

class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zindle-game-session-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // -1 when the game has no wallet or no coins.
  static double Coins() {
    zindle::ICurrencyManager* currencies = zindle::ZindleGame::CurrencyMgr();
    zindle::CurrencyPocketDouble* pocket = currencies != nullptr ? currencies->GetDoubleCurrencyPocket("coins") : nullptr;
    return pocket != nullptr ? pocket->Value() : -1.0;
  }

  std::filesystem::path dir_;
};

}  // namespace test_support
