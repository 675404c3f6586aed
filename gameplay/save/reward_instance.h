#pragma once
// The reward instance as the save records hold it. The reward kinds themselves (currency, gift,
// skin, multi) live with the rewards; a save record only keeps one and writes it with its "$type",
// so every kind is registered with the serializer under this interface:
//   engine::json::TypeRegistry::Register<CurrencyRewardInstance, IRewardInstance>("r_curr");
//
// Instances are shared: a window or an event may still hold one after the record has let go of it.

#include <memory>

namespace zindle {

class IRewardInstance {
 public:
  virtual ~IRewardInstance() = default;

  // Nothing of its own to write; the kinds describe their members.
  template <class V>
  void Describe(V& v) {
    (void)v;
  }

 protected:
  IRewardInstance() = default;
  IRewardInstance(const IRewardInstance&) = default;
  IRewardInstance& operator=(const IRewardInstance&) = default;
};

using RewardInstancePtr = std::shared_ptr<IRewardInstance>;

}  // namespace zindle
