#pragma once
// Position translators: conversions between world, viewport (0..1 across the view) and screen
// (pixel) space through a camera, offered as services so that code placing interface elements over
// world objects finds the right camera by type. And the variable display, which shows the current
// value of a variable asset in a text and follows its changes.
//
// The view-bound translators are services while shown, the plain one while it lives. Each registers
// under the key ServiceKey() gives: its own class; a subclass that is looked up under its own class
// overrides ServiceKey.

#include <string>

#include <glm/vec3.hpp>

#include "core/game/agame.h"
#include "core/variables/a_variable.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

namespace zindle {

// The engine camera's conversions of the same names; the zero vector without a camera.
struct CameraConversions {
  static glm::vec3 WorldToViewport(const engine::Camera* camera, const glm::vec3& worldPosition);
  static glm::vec3 ViewportToWorld(const engine::Camera* camera, const glm::vec3& viewportPosition);
  static glm::vec3 WorldToScreen(const engine::Camera* camera, const glm::vec3& worldPosition);
  static glm::vec3 ScreenToWorld(const engine::Camera* camera, const glm::vec3& screenPosition);
};

// Through the camera that renders UICanvas; the zero vector when the canvas has none.
class TopUIPositionTranslator : public AViewBehaviour {
 public:
  virtual glm::vec3 WorldToViewport(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ViewportToWorld(const glm::vec3& viewportPosition) const;
  virtual glm::vec3 WorldToScreen(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ScreenToWorld(const glm::vec3& screenPosition) const;
  virtual ServiceType ServiceKey() const { return ServiceType::Of<TopUIPositionTranslator>(); }

  // Fills UICanvas from its own object when absent, then registers.
  void OnShow() override;
  // Unregisters (when it is the one registered) and forgets UICanvas.
  void OnHide() override;

  engine::Ref<engine::Canvas> UICanvas;

 private:
  engine::Camera* WorldCamera() const;
};

class ViewCameraPositionTranslator : public AViewBehaviour {
 public:
  virtual glm::vec3 WorldToViewport(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ViewportToWorld(const glm::vec3& viewportPosition) const;
  virtual glm::vec3 WorldToScreen(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ScreenToWorld(const glm::vec3& screenPosition) const;
  virtual ServiceType ServiceKey() const { return ServiceType::Of<ViewCameraPositionTranslator>(); }

  void OnShow() override;
  void OnHide() override;

  engine::Ref<engine::Camera> Camera;
};

// A service for as long as it lives. A subclass may set Camera before calling the base wake.
class CameraPositionTranslator : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  virtual glm::vec3 WorldToViewport(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ViewportToWorld(const glm::vec3& viewportPosition) const;
  virtual glm::vec3 WorldToScreen(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ScreenToWorld(const glm::vec3& screenPosition) const;
  virtual ServiceType ServiceKey() const { return ServiceType::Of<CameraPositionTranslator>(); }

  engine::Ref<engine::Camera> Camera;
};

class IScreenPositionTranslator {
 public:
  virtual ~IScreenPositionTranslator() = default;
  virtual glm::vec3 ViewportToScreen(const glm::vec3& viewportPosition) const = 0;
  virtual glm::vec3 ScreenToViewport(const glm::vec3& screenPosition) const = 0;
};

// Viewport points to the local coordinates of its own rectangle (origin at the centre) and back;
// the IScreenPositionTranslator service for as long as it lives.
class ScreenPositionTranslator : public engine::Behaviour, public IScreenPositionTranslator {
 public:
  void Awake() override;
  void OnDestroy() override;
  glm::vec3 ViewportToScreen(const glm::vec3& viewportPosition) const override;
  // An axis of no length maps every point to its middle.
  glm::vec3 ScreenToViewport(const glm::vec3& screenPosition) const override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
};

// Shows PropertyToDisplay in TextField and follows every change while enabled (shown or not).
class VariableDisplay : public AViewBehaviour {
 public:
  // TextField defaults to the text on its own object.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The variable's text, under FormatString when there is one.
  void UpdateValue();
  // With UseTextAdditions: Prefix, the text, Suffix (each only when not empty).
  void SetText(const std::string& text);

  // The one buffer all displays share; emptied by the reload reset.
  static void ResetClassState();

  engine::Ref<engine::Text> TextField;
  bool UseTextAdditions = false;
  std::string Prefix;
  std::string Suffix;
  engine::Ref<AVariable<>> PropertyToDisplay;
  std::string FormatString;

 private:
  void Unsubscribe();

  engine::Ref<AVariable<>> _subscribedTo;
};

}  // namespace zindle
