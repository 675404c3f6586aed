#pragma once
// A remote-configuration service that answers from a table; the fetch itself is ended by the test
// (RemoteConfigFetcher::OnFetchComplete).

#include <map>
#include <string>

#include "platform/sdk/remote_config.h"

namespace test_support {

class TableRemote : public engine::IRemoteConfig {
 public:
  std::map<std::string, std::string> values;
  void FetchAsync(double, FetchCallback) override {}
  bool Activate() override { return true; }
  std::string GetValue(const std::string& key) const override {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
};

}  // namespace test_support
