/*
 * Turns the camera's transform and lens settings into a view and a projection matrix and converts
 * points between world, viewport and screen through them. World to screen goes through viewport
 * space; the way back casts a ray through the inverse of the same two matrices and walks along it
 * to the asked depth. The matrices are built anew on each call, so a conversion reflects the
 * transform, settings and screen size of that moment. Lens setters check one value at a time;
 * combinations that cannot work together, such as near beyond far, are settled when the projection
 * is built.
 */
#include "platform/engine/rendering/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rect.h"
#include "platform/engine/rendering/render_texture.h"
#include "platform/engine/transform.h"

namespace engine {

namespace {

// Must stay above 0, since the perspective scale divides by the tangent of half the angle.
constexpr float kMinFieldOfView = 1e-5f;
constexpr float kMaxFieldOfView = 179.0f;
// A perspective projection needs a near plane in front of the eye and some depth behind it.
constexpr float kMinNearPlane = 1e-4f;
constexpr float kMinDepthRange = 1e-4f;
// Smallest divisor accepted, for both clip-space w and the depth gained per unit of ray.
constexpr float kTinyW = 1e-12f;

bool Finite(float v) { return std::isfinite(v); }

// Returns nothing, so a setter can warn and leave in one statement with its old value intact.
void Ignored(const char* what, float value) {
  Log::Warning(std::string("[Camera] ") + what + " - " + std::to_string(value) + " is not a usable value; ignored");
}

}  // namespace

Camera* Camera::main() {
  for (Camera* c : FindObjectsOfType<Camera>()) {
    if (c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : FindObjectsOfType<Camera>()) {
    if (c->IsActiveAndEnabled()) out.push_back(c);
  }
  // The sort must be stable: cameras of equal depth keep the order in which they were found, so
  // depths 1, 0, 1 give the second camera, then the first and third.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

void Camera::SetOrthographicSize(float size) {
  if (!Finite(size)) return Ignored("SetOrthographicSize()", size);
  orthographicSize_ = size;
}

void Camera::SetFieldOfView(float degrees) {
  if (!Finite(degrees)) return Ignored("SetFieldOfView()", degrees);
  fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::SetNearClipPlane(float distance) {
  if (!Finite(distance)) return Ignored("SetNearClipPlane()", distance);
  // Zero, negative or beyond-far distances are stored as given, so near and far can be set in
  // either order; DefaultProjection adjusts them.
  nearClipPlane_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
  if (!Finite(distance)) return Ignored("SetFarClipPlane()", distance);
  farClipPlane_ = distance;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // The edges are clamped, not the size, so a part hanging off the screen is lost. With x = -0.25
  // and width = 0.5 on an 800 pixel wide screen, the edges become 0 and 0.25, giving 200 pixels
  // from the left border.
  const float x0 = std::clamp(rect_.x, 0.0f, 1.0f);
  const float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f);
  const float y0 = std::clamp(rect_.y, 0.0f, 1.0f);
  const float y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
  return Rect{x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

void Camera::SetPixelRect(const Rect& pixels) {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Without a screen size there is nothing to normalise by, so the old rectangle stays.
  if (w <= 0.0f || h <= 0.0f) return;
  rect_ = Rect{pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  if (aspectSet_) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
  if (!Finite(aspect)) return Ignored("SetAspect()", aspect);
  aspect_ = aspect;
  aspectSet_ = true;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = GetTransform();
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  // The inverse leaves forward as +Z, and the flip is applied after it: a point 5 units ahead ends
  // at z = -5.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::DefaultProjection() const {
  float a = aspect();
  // Written as a negation so that NaN fails too; an empty pixel rectangle can also yield an aspect
  // of 0.
  if (!(a > 0.0f) || !Finite(a)) a = 1.0f;
  if (orthographic_) {
    const float far = std::max(farClipPlane_, nearClipPlane_ + kMinDepthRange);
    float size = orthographicSize_;
    // A zero size would make the box flat and divide by zero in the projection; negative sizes
    // pass and mirror the view.
    if (size == 0.0f) size = kMinDepthRange;
    return glm::orthoRH_NO(-size * a, size * a, -size, size, nearClipPlane_, far);
  }
  // With near at 0 the depth and w rows become equal, and ViewportPointToRay could not invert the
  // matrix.
  const float near = std::max(nearClipPlane_, kMinNearPlane);
  const float far = std::max(farClipPlane_, near + kMinDepthRange);
  return glm::perspectiveRH_NO(glm::radians(fieldOfView_), a, near, far);
}

glm::mat4 Camera::projectionMatrix() const { return projectionSet_ ? projection_ : DefaultProjection(); }

void Camera::SetProjectionMatrix(const glm::mat4& projection) {
  projection_ = projection;
  projectionSet_ = true;
}

float Camera::DepthOf(const glm::vec3& world) const {
  return -(worldToCameraMatrix() * glm::vec4(world, 1.0f)).z;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * eye;
  float w = clip.w;
  // A point level with the eye has w = 0 under perspective. Keeping the sign of w sends it far out
  // on its own side, and the result avoids a division by zero.
  if (std::abs(w) < kTinyW) w = w < 0.0f ? -kTinyW : kTinyW;
  // Clip x and y run from -1 to 1, so 0.5 becomes 0.75. Depth comes from eye space, which keeps it
  // in world units and negative behind the camera.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Ray ray = ViewportPointToRay(viewport);
  // Depth grows linearly along the ray, so the point at the asked depth is one step away.
  const float d0 = DepthOf(ray.origin);
  // The direction has unit length, so this is the cosine of its angle to forward. At 60 degrees it
  // is 0.5: reaching depth 10 from a near depth of 0.3 takes 9.7 / 0.5 = 19.4 units.
  const float slope = DepthOf(ray.origin + ray.direction) - d0;
  if (std::abs(slope) < kTinyW) return ray.origin;
  return ray.GetPoint((viewport.z - d0) / slope);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const Rect r = pixelRect();
  const float x = r.width != 0.0f ? (screen.x - r.x) / r.width : 0.0f;
  const float y = r.height != 0.0f ? (screen.y - r.y) / r.height : 0.0f;
  return {x, y, screen.z};
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  // Undoes view and projection in one step, so a projection that was set by hand is honoured as
  // well. viewport.z plays no part in the ray.
  const glm::mat4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  const float x = viewport.x * 2.0f - 1.0f;
  const float y = viewport.y * 2.0f - 1.0f;
  glm::vec4 nearPoint = inverse * glm::vec4(x, y, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(x, y, 1.0f, 1.0f);
  // The inverse of a perspective matrix yields homogeneous points; they are positions only after
  // dividing by w.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  const glm::vec3 along = glm::vec3(farPoint) - glm::vec3(nearPoint);
  const float length = glm::length(along);
  Ray ray;
  ray.origin = glm::vec3(nearPoint);
  ray.direction = length > 0.0f ? along / length : GetTransform()->forward();
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

RenderTexture* Camera::targetTexture() const { return targetTexture_.Get(); }

void Camera::SetTargetTexture(RenderTexture* texture) { targetTexture_ = Ref<RenderTexture>(texture); }

void Camera::Render() {
  RenderTexture* target = targetTexture_.Get();
  RenderEvent e;
  e.kind = RenderEvent::Kind::CameraRender;
  e.cameraId = GetInstanceID();
  e.cameraName = Name();
  // An id of 0 stands for the screen.
  e.destinationId = target != nullptr ? target->GetInstanceID() : 0;
  e.globalKeywords = Shader::GlobalKeywords();
  Graphics::Record(std::move(e));
  // Added on every call, so a camera rendered twice is listed twice.
  if (target != nullptr) target->cameras_.push_back(GetInstanceID());
}

}  // namespace engine
