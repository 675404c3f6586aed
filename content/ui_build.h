#pragma once
// Small builders for the interface objects of the game's scenes and window templates.

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/resources.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace zindle {
class Localize;
}

namespace zindle::content {

// Fills its parent.
engine::RectTransform* Stretch(engine::RectTransform* rt);
// A rectangle of size, centred at offset from its parent's centre.
engine::RectTransform* Place(engine::RectTransform* rt, glm::vec2 offset, glm::vec2 size);
// An interface layer: its own canvas, hit-tested, drawn in sortingOrder.
engine::RectTransform* MakeLayer(const std::string& name, engine::Transform* parent, int sortingOrder);
engine::Text* MakeText(const std::string& name, engine::Transform* parent, glm::vec2 offset, glm::vec2 size);
// A button with its label, whose text is handed back through label.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, glm::vec2 offset, engine::Text*& label);
Localize* LocalizeOn(engine::Text* text);
// A window's root: full screen, fading as a group, with a backdrop that keeps input from what lies
// behind. Returns the centred panel of the size given, which the widgets go on.
engine::Transform* WindowRoot(engine::GameObject& root, const char* name, glm::vec2 panelSize = glm::vec2(900.0f, 1200.0f));

// One of the shared variables the scenes talk through ("Variables/<name>").
template <class T>
T* Var(const char* name) {
  return engine::Resources::Load<T>(std::string("Variables/") + name);
}

}  // namespace zindle::content
