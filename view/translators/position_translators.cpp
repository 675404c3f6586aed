/*
 * Converts points between world, viewport and screen space for code that finds a translator
 * through AGame, and keeps a text in step with a variable. The camera translators take their
 * camera from a canvas or a component and hand each conversion to CameraConversions, where a
 * missing camera is dealt with. Components look up their references before registering and
 * unregister before dropping them. VariableDisplay instead subscribes to its variable while
 * enabled and builds decorated text in a buffer shared by the displays.
 */
#include "view/translators/position_translators.h"

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/rect.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace zindle {

namespace {

// Built on the first call, so it exists whoever asks first, a display or the reload reset. Being
// shared, it holds text only within one SetText call, and those calls must not overlap on several
// threads.
std::string& SharedBuilder() {
  static std::string builder = [] {
    std::string s;
    s.reserve(15);
    return s;
  }();
  return builder;
}

// The constant is there for its initializer, which hooks the reset into the reload handler during
// static initialization, before a display has to exist.
const bool kResetVariableDisplay =
    DomainReloadHandler::RegisterClearOnReload("VariableDisplay::_stringBuilder", [] { VariableDisplay::ResetClassState(); });

}  // namespace

// ---- CameraConversions ----

glm::vec3 CameraConversions::WorldToViewport(const engine::Camera* camera, const glm::vec3& p) {
  // The zero vector is also a legitimate point, so a caller cannot tell a missing camera from a
  // real result at the origin.
  return camera != nullptr ? camera->WorldToViewportPoint(p) : glm::vec3(0.0f);
}
glm::vec3 CameraConversions::ViewportToWorld(const engine::Camera* camera, const glm::vec3& p) {
  return camera != nullptr ? camera->ViewportToWorldPoint(p) : glm::vec3(0.0f);
}
glm::vec3 CameraConversions::WorldToScreen(const engine::Camera* camera, const glm::vec3& p) {
  return camera != nullptr ? camera->WorldToScreenPoint(p) : glm::vec3(0.0f);
}
glm::vec3 CameraConversions::ScreenToWorld(const engine::Camera* camera, const glm::vec3& p) {
  return camera != nullptr ? camera->ScreenToWorldPoint(p) : glm::vec3(0.0f);
}

// ---- TopUIPositionTranslator ----

engine::Camera* TopUIPositionTranslator::WorldCamera() const {
  // The canvas is asked on each conversion, so a camera exchanged on it takes effect at the next
  // call. No canvas gives null, which CameraConversions turns into the zero vector.
  engine::Canvas* canvas = UICanvas.Get();
  return canvas != nullptr ? canvas->worldCamera() : nullptr;
}

glm::vec3 TopUIPositionTranslator::WorldToViewport(const glm::vec3& p) const {
  return CameraConversions::WorldToViewport(WorldCamera(), p);
}
glm::vec3 TopUIPositionTranslator::ViewportToWorld(const glm::vec3& p) const {
  return CameraConversions::ViewportToWorld(WorldCamera(), p);
}
glm::vec3 TopUIPositionTranslator::WorldToScreen(const glm::vec3& p) const {
  return CameraConversions::WorldToScreen(WorldCamera(), p);
}
glm::vec3 TopUIPositionTranslator::ScreenToWorld(const glm::vec3& p) const {
  return CameraConversions::ScreenToWorld(WorldCamera(), p);
}

void TopUIPositionTranslator::OnShow() {
  if (!UICanvas) UICanvas = GetComponent<engine::Canvas>();
  AGame::RegisterService(ServiceKey(), this);
}

void TopUIPositionTranslator::OnHide() {
  // Only its own registration: another translator of the type shown later stays the service.
  AGame::UnregisterService(ServiceKey(), this);
  UICanvas.Reset();
}

// ---- ViewCameraPositionTranslator ----

glm::vec3 ViewCameraPositionTranslator::WorldToViewport(const glm::vec3& p) const {
  return CameraConversions::WorldToViewport(Camera.Get(), p);
}
glm::vec3 ViewCameraPositionTranslator::ViewportToWorld(const glm::vec3& p) const {
  return CameraConversions::ViewportToWorld(Camera.Get(), p);
}
glm::vec3 ViewCameraPositionTranslator::WorldToScreen(const glm::vec3& p) const {
  return CameraConversions::WorldToScreen(Camera.Get(), p);
}
glm::vec3 ViewCameraPositionTranslator::ScreenToWorld(const glm::vec3& p) const {
  return CameraConversions::ScreenToWorld(Camera.Get(), p);
}

void ViewCameraPositionTranslator::OnShow() {
  if (!Camera) Camera = GetComponent<engine::Camera>();
  AGame::RegisterService(ServiceKey(), this);
}

void ViewCameraPositionTranslator::OnHide() {
  // A view's first hide can come without a show before it, since going from Undefined to Hidden
  // counts as a change, so this may run for an object that was not registered.
  AGame::UnregisterService(ServiceKey(), this);
  Camera.Reset();
}

// ---- CameraPositionTranslator ----

void CameraPositionTranslator::Awake() {
  if (!Camera) Camera = GetComponent<engine::Camera>();
  // Registered from waking to destruction, so disabling the object leaves the service in place,
  // unlike the view-bound translators.
  AGame::RegisterService(ServiceKey(), this);
}

void CameraPositionTranslator::OnDestroy() {
  AGame::UnregisterService(ServiceKey(), this);
  Camera.Reset();
}

glm::vec3 CameraPositionTranslator::WorldToViewport(const glm::vec3& p) const {
  return CameraConversions::WorldToViewport(Camera.Get(), p);
}
glm::vec3 CameraPositionTranslator::ViewportToWorld(const glm::vec3& p) const {
  return CameraConversions::ViewportToWorld(Camera.Get(), p);
}
glm::vec3 CameraPositionTranslator::WorldToScreen(const glm::vec3& p) const {
  return CameraConversions::WorldToScreen(Camera.Get(), p);
}
glm::vec3 CameraPositionTranslator::ScreenToWorld(const glm::vec3& p) const {
  return CameraConversions::ScreenToWorld(Camera.Get(), p);
}

// ---- ScreenPositionTranslator ----

void ScreenPositionTranslator::Awake() {
  _rectTransform = GetComponent<engine::RectTransform>();
  // The interface is the key here, so callers look up IScreenPositionTranslator and need not know
  // this class; OnDestroy has to name the same type.
  AGame::RegisterService<IScreenPositionTranslator>(this);
}

void ScreenPositionTranslator::OnDestroy() {
  AGame::UnregisterService<IScreenPositionTranslator>(this);
  _rectTransform.Reset();
}

glm::vec3 ScreenPositionTranslator::ViewportToScreen(const glm::vec3& v) const {
  const engine::RectTransform* rect = _rectTransform.Get();
  if (rect == nullptr) return v;
  const engine::Rect r = rect->rect();
  // Scales to the rectangle, then shifts by half its size so that the centre is the origin. With
  // 800 by 600, (0.25, 1) gives x = 200 - 400 = -200 and y = 600 - 300 = 300; z passes through.
  return {v.x * r.width - r.width / 2.0f, v.y * r.height - r.height / 2.0f, v.z};
}

glm::vec3 ScreenPositionTranslator::ScreenToViewport(const glm::vec3& p) const {
  const engine::RectTransform* rect = _rectTransform.Get();
  if (rect == nullptr) return p;
  const engine::Rect r = rect->rect();
  const float x = r.width != 0.0f ? (p.x + r.width / 2.0f) / r.width : 0.5f;
  const float y = r.height != 0.0f ? (p.y + r.height / 2.0f) / r.height : 0.5f;
  return {x, y, p.z};
}

// ---- VariableDisplay ----

void VariableDisplay::ResetClassState() {
  std::string& builder = SharedBuilder();
  builder.clear();
  builder.shrink_to_fit();
  builder.reserve(15);
}

void VariableDisplay::Awake() {
  if (!TextField) TextField = GetComponent<engine::Text>();
  AViewBehaviour::Awake();
}

void VariableDisplay::OnEnable() {
  ABaseViewBehaviour::OnEnable();
  Unsubscribe();
  if (AVariable<>* variable = PropertyToDisplay.Get()) {
    variable->OnChanged.Add({this, &VariableDisplay::UpdateValue});
    _subscribedTo = variable;
  }
  UpdateValue();
}

void VariableDisplay::OnDisable() {
  ABaseViewBehaviour::OnDisable();
  Unsubscribe();
}

void VariableDisplay::Unsubscribe() {
  // From the variable it subscribed to, even when PropertyToDisplay was changed meanwhile.
  if (AVariable<>* variable = _subscribedTo.Get()) variable->OnChanged.Remove({this, &VariableDisplay::UpdateValue});
  // When both references point to the same variable, the second Remove finds nothing left; on a
  // first enable neither holds the handler yet.
  if (AVariable<>* variable = PropertyToDisplay.Get()) variable->OnChanged.Remove({this, &VariableDisplay::UpdateValue});
  _subscribedTo.Reset();
}

void VariableDisplay::UpdateValue() {
  const AVariable<>* variable = PropertyToDisplay.Get();
  if (variable == nullptr) return;
  SetText(FormatString.empty() ? variable->ToString() : variable->ToString(FormatString));
}

void VariableDisplay::SetText(const std::string& text) {
  engine::Text* field = TextField.Get();
  if (field == nullptr) return;
  if (!UseTextAdditions) {
    field->SetText(text);
    return;
  }
  std::string& builder = SharedBuilder();
  builder.clear();
  if (!Prefix.empty()) builder += Prefix;
  builder += text;
  if (!Suffix.empty()) builder += Suffix;
  field->SetText(builder);
}

}  // namespace zindle
