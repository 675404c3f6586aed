#pragma once
// The texts, icon and localisation components of one toast.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/loc/i_localize_param.h"
#include "view/loc/localize.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace zindle {

class InGameNotificationView : public engine::Behaviour {
 public:
  // The icon images start see-through; the controller's animation fades them in.
  void Awake() override;

  void EnableTitle();
  void DisableTitle();
  void EnableDescription();
  void DisableDescription();
  void EnableInfo();
  void DisableInfo();
  // A plain text switches the text's localisation off, so a reused toast that showed a term
  // before shows the text.
  void SetTitleText(const std::string& text);
  void SetDescriptionText(const std::string& text);
  void SetInfoText(const std::string& text);
  void SetTitleTerm(const std::string& term);
  void SetDescriptionTerm(const std::string& term);
  // The parameter is not read.
  void SetInfoTerm(const std::string& term, const std::optional<std::string>& param = {});
  void SetTitleUniversalParams(const LocalizeParamList& params);
  void SetDescriptionUniversalParams(const LocalizeParamList& params);
  void SetInfoUniversalParams(const LocalizeParamList& params);

  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Image> IconBkg;
  engine::Ref<engine::RectTransform> IconTransform;
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> DescriptionText;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<Localize> TitleLocalize;
  engine::Ref<Localize> DescriptionLocalize;
  engine::Ref<Localize> InfoLocalize;
};

}  // namespace zindle
