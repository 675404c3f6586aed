#pragma once
// The localisation component beside a text: shows a term of the shared term tables in the current
// language, asks the parameter providers on its object for the values of named placeholders, and
// shows the term again when the language changes. It renders only while active and enabled.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace engine {
class Text;
}

namespace zindle {

// Answers the value of a placeholder, or nothing when it does not know the name.
class ILocalizationParamsProvider {
 public:
  virtual ~ILocalizationParamsProvider() = default;
  virtual std::optional<std::string> GetParameterValue(std::string_view name) = 0;
};

class Localize : public engine::Behaviour {
 public:
  ~Localize() override;
  const std::string& Term() const { return _term; }
  // Stores the term and shows it.
  void SetTerm(std::string term);
  // Shows the term in the text on this object (nothing for an empty term or while off). force is
  // kept for callers that want a render whatever changed; every render here is a full one.
  void OnLocalize(bool force = false);
  // How many times a text was written; for tools and tests.
  int RenderCount() const { return _renders; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLanguageChanged(const std::string& language);

  std::string _term;
  int _renders = 0;
  bool _subscribed = false;
};

}  // namespace zindle
