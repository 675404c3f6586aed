#pragma once
// A component that shows a skin: on the ball, on the kicker or inside the interface.
//
// ASkinView<> is the view of any kind; ASkinView<TSkinDef> shows skins of one kind. Given a skin,
// the view's own object is active exactly when the skin is of its kind, which it then draws.
// When it draws into an interface mesh graphic (CanvasMeshRenderer), the graphic is tinted black
// for a secret skin not yet owned (where silhouettes are allowed) and white otherwise, then its
// material is marked for redrawing.

#include <typeindex>
#include <typeinfo>

#include <glm/vec4.hpp>

#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skins_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/graphic.h"

namespace zindle {

template <class TSkinDef = void>
class ASkinView;

template <>
class ASkinView<void> : public engine::Behaviour {
 public:
  virtual const std::type_info& GetSkinType() const = 0;
  virtual void ApplySkin(SkinDefinition* skinDefinition) = 0;
};

template <class TSkinDef>
class ASkinView : public ASkinView<void> {
 public:
  bool AllowSecretSilhouette = true;
  // May be empty.
  engine::Ref<engine::Graphic> CanvasMeshRenderer;

  const std::type_info& GetSkinType() const override { return typeid(TSkinDef); }

  void ApplySkin(SkinDefinition* skinDefinition) override {
    TSkinDef* typed = dynamic_cast<TSkinDef*>(skinDefinition);
    GetGameObject()->SetActive(typed != nullptr);
    if (typed != nullptr) ApplySkin(typed);
    engine::Graphic* graphic = CanvasMeshRenderer.Get();
    if (graphic == nullptr || skinDefinition == nullptr) return;
    const bool silhouette =
        AllowSecretSilhouette && skinDefinition->IsSecret && !SkinsManager::GetSkinData(skinDefinition).IsOwned();
    graphic->SetColor(silhouette ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f));
    graphic->SetMaterialDirty();
  }

  // Draws the skin.
  virtual void ApplySkin(TSkinDef* skinDefinition) = 0;
};

// The base of the views of any kind.
using ASkinViewBase = ASkinView<void>;

}  // namespace zindle
