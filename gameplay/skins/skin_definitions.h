#pragma once
// The list asset holding every skin of one kind, in display order, with the skin worn when
// nothing else is chosen. The default is expected among the items.

#include <string>
#include <vector>

#include "gameplay/skins/skin_definition.h"
#include "platform/engine/object.h"

namespace zindle {

template <class TSkin>
class ASkinDefinitions : public engine::ScriptableObject {
 public:
  using SkinType = TSkin;
  using engine::ScriptableObject::ScriptableObject;

  engine::Ref<TSkin> Default;
  std::vector<engine::Ref<TSkin>> Items;

  // The first item whose asset name is exactly itemName (letter case counts); the default is not
  // searched apart from the items. False leaves result null.
  bool TryGetItemByName(const std::string& itemName, TSkin*& result) const {
    result = nullptr;
    for (const engine::Ref<TSkin>& item : Items) {
      TSkin* skin = item.Get();
      if (skin != nullptr && skin->Name() == itemName) {
        result = skin;
        return true;
      }
    }
    return false;
  }
};

class BallSkinDefinitions final : public ASkinDefinitions<BallSkinDefinition> {
 public:
  static constexpr const char* kAssetName = "BallSkinDefinitions";
  using ASkinDefinitions::ASkinDefinitions;
};

class CharacterSkinDefinitions final : public ASkinDefinitions<CharacterSkinDefinition> {
 public:
  static constexpr const char* kAssetName = "CharacterSkinDefinitions";
  using ASkinDefinitions::ASkinDefinitions;
};

}  // namespace zindle
