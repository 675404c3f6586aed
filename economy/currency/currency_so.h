/*
 * Keeps the global wallet's data as one owned object, saved and loaded under the key GlobalW.
 */
#pragma once
// The currency save file's record: the global wallet's data.

#include <memory>

#include "core/saving/a_json_save_object_dirty.h"
#include "core/saving/json_data_storage_dirty.h"
#include "economy/currency/wallet.h"

namespace zindle {

class CurrencySO : public AJsonSaveObjectDirty {
 public:
  std::unique_ptr<BaseWalletData> GlobalWalletData;

  void WriteDefaults() override {
    // An existing object is kept and reset in place, so pointers to it stay valid.
    if (!GlobalWalletData) GlobalWalletData = std::make_unique<BaseWalletData>();
    GlobalWalletData->WriteDefaults();
  }
  template <class V>
  void Describe(V& v) {
    v("GlobalW", GlobalWalletData);
  }
};

}  // namespace zindle
