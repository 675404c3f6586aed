#pragma once
// Draws a skin reward, or the skin wrapped in a specific skin gift: the skin it links, with its
// name on the optional text.

#include "gameplay/skins/skin_definition.h"
#include "meta/reward_displays/a_zindle_reward_display.h"
#include "meta/rewards/skin_reward_instance.h"
#include "meta/rewards/skin_gift_reward_instance.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

namespace zindle {

// The skin a skin display shows.
struct LinkedSkinView {
  engine::Ref<engine::Text> SkinName;
  engine::Ref<SkinDefinition> Skin;

  void LinkSkin(SkinDefinition* skin);
};

class ZindleSkinRewardDisplay : public AZindleRewardDisplay<SkinRewardInstance> {
 public:
  LinkedSkinView SkinView;

 protected:
  void Apply(SkinRewardInstance* reward) override;
};

class ZindleSpecificSkinGiftRewardDisplay : public AZindleRewardDisplay<SpecificSkinGiftRewardInstance> {
 public:
  LinkedSkinView SkinView;

 protected:
  void Apply(SpecificSkinGiftRewardInstance* reward) override;
};

}  // namespace zindle
