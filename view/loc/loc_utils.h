#pragma once
// Adapters between the game's data and the localisation component: terms or literal texts, terms
// with colours, parameter providers and translations chosen by priority.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "core/variables/style_presets.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/loc/localize.h"

namespace engine {
class Text;
}

namespace zindle {

struct LocTermSelector {
  std::string Term;
};

// Readers apply Color only with UseColor and SecondaryColor (the outline) only with
// UseSecondaryColor.
struct LocColoredTermSelector : LocTermSelector {
  LocColoredTermSelector() = default;
  LocColoredTermSelector(bool useColor, glm::vec4 color, bool useSecondaryColor, glm::vec4 secondaryColor)
      : UseColor(useColor), Color(color), UseSecondaryColor(useSecondaryColor), SecondaryColor(secondaryColor) {}

  bool UseColor = false;
  glm::vec4 Color{0.0f};
  bool UseSecondaryColor = false;
  glm::vec4 SecondaryColor{0.0f};
};

// Either a term or a literal text.
class LocalizableString {
 public:
  LocalizableString() = default;
  static LocalizableString FromTerm(std::string term);
  static LocalizableString FromText(std::string text);

  // A term's text in the current language (fixed for right-to-left display, placeholders left
  // as they are; empty when it has none), or the literal text.
  std::string GetTranslation() const;
  std::string ToString() const { return GetTranslation(); }
  // Localisation on exactly for a term; a literal text goes straight into the text field.
  void ApplyTo(engine::Text* textField, Localize* textFieldLocalize) const;

  bool _isTerm = false;
  std::string _term;
  std::string _stringValue;
};

struct LocalizableTarget {
  // Without a string the localisation is switched off and the text emptied.
  void ApplyLocalizableString(const LocalizableString* localizableString) const;

  engine::Ref<Localize> _targetLocalize;
  engine::Ref<engine::Text> _targetTextField;
};

// Re-renders the localisation component on the provider's own object.
void RelocalizeOwnObject(const engine::Component* provider);

class LocSingleIntParam : public engine::Behaviour, public ILocalizationParamsProvider {
 public:
  int Value() const { return _value; }
  void SetValue(int value);
  // The value for any name.
  std::optional<std::string> GetParameterValue(std::string_view name) override;

  int _value = 0;
};

class LocSingleStringParam : public engine::Behaviour, public ILocalizationParamsProvider {
 public:
  const std::string& Value() const { return _value; }
  void SetValue(std::string value);
  // With CheckParamName only the placeholder named ParamName is answered.
  std::optional<std::string> GetParameterValue(std::string_view name) override;

  std::string _value;
  bool CheckParamName = false;
  std::string ParamName;
};

class ILocalizeParam {
 public:
  virtual ~ILocalizeParam() = default;
  virtual std::string ParamName() const = 0;
  virtual std::string GetParamValue() const = 0;
};

using LocalizeParamList = std::vector<std::shared_ptr<ILocalizeParam>>;

class LocUniversalParamProvider : public engine::Behaviour, public ILocalizationParamsProvider {
 public:
  // The value of the first parameter of that name.
  std::optional<std::string> GetParameterValue(std::string_view name) override;
  void OnLocalize() { RelocalizeOwnObject(this); }

  LocalizeParamList Params;
};

class IPriorityItem {
 public:
  virtual ~IPriorityItem() = default;
  virtual int ItemPriority() const = 0;
};

struct LocUniversalTranslation : IPriorityItem {
  LocUniversalTranslation() = default;
  LocUniversalTranslation(std::string term, int priority, LocalizeParamList localizeParams = {})
      : Term(std::move(term)), Priority(priority), LocalizeParams(std::move(localizeParams)) {}

  int ItemPriority() const override { return Priority; }
  // Ascending by priority; 0 against something that is not a priority item (null).
  int CompareTo(const IPriorityItem* other) const;

  std::string Term;
  bool ChangeColor = false;
  glm::vec4 TextColor{1.0f};
  int Priority = 0;
  LocalizeParamList LocalizeParams;
};

class LocUniversalTranslationPreset : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  LocUniversalTranslation GetUniversalTranslation() const;
  LocUniversalTranslation GetUniversalTranslation(int overridePriority) const;

  std::string Term;
  bool ChangeColor = false;
  engine::Ref<ColorStylePreset> ColorStyle;
  glm::vec4 TextColor{1.0f};
  int Priority = 0;
};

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
