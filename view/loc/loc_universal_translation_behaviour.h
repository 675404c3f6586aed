#pragma once
// Shows a universal translation on the text and localisation component it is given.

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/loc/i_localize_param.h"
#include "view/loc/loc_universal_param_provider.h"
#include "view/loc/loc_universal_translation.h"
#include "view/loc/localize.h"

namespace engine {
class Text;
}  // namespace engine

namespace zindle {

class LocUniversalTranslationBehaviour : public engine::Behaviour {
 public:
  void Awake() override;
  void SetTranslation(const LocUniversalTranslation& translation);
  // No or empty params clear an existing provider without adding one.
  void SetParams(const LocalizeParamList& params);

  engine::Ref<engine::Text> Text;
  engine::Ref<zindle::Localize> Localize;

 private:
  engine::Ref<LocUniversalParamProvider> _paramProvider;
  glm::vec4 _defaultColor{1.0f};
};

}  // namespace zindle
