#pragma once
// What the skins facade and the other layers ask of the manager of one skin kind.

#include <string>
#include <vector>

#include "gameplay/skins/skin_definition.h"

namespace zindle {

class SkinDefinitionVariable;

class ISkinsManager {
 public:
  virtual ~ISkinsManager() = default;

  virtual SkinDefinition* ActiveSkin() const = 0;
  // Takes only a skin of the manager's kind; anything else (none included) is ignored.
  virtual void SetActiveSkin(SkinDefinition* skin) = 0;
  virtual SkinDefinitionVariable* ActiveSkinVariable() const = 0;
  // The not yet owned purchase skin of the highest price the player can pay; false and null when
  // there is none.
  virtual bool TryGetBestAffordableSkin(SkinDefinition*& skinDefinition) = 0;
  virtual bool TryGetSkinByID(const std::string& skinId, SkinDefinition*& skinDefinition) const = 0;
  // Every skin of the kind in list order.
  virtual std::vector<SkinDefinition*> GetAllSkins() const = 0;
  virtual bool IsAnySkinRecommendable() = 0;
  virtual int GetNumUnlockedSkins() = 0;
};

}  // namespace zindle
