#pragma once
// The camera: a view of the world through a perspective or an orthographic projection, drawn into
// a part of the screen (its viewport rectangle). Nothing is drawn; what the camera offers is the
// conversions between the world, the viewport and the screen.
//
// Spaces:
//   world     the scene's coordinates
//   viewport  normalised over the camera's own part of the screen: (0, 0) bottom-left, (1, 1)
//             top-right; z is the distance in front of the camera along its forward axis
//   screen    pixels, origin at the bottom-left of the screen; z as for the viewport
// The camera looks along its transform's forward axis (+Z), up is its +Y; its scale is ignored.
// The vertical field of view is in degrees; the aspect follows the pixel rectangle unless set.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/screen.h"

namespace engine {

class RenderTexture;

// A half line from origin along direction (unit length for the rays a camera makes).
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
 public:
  // Every bit set: the camera sees all layers.
  static constexpr int kEverything = ~0;

  // The first active and enabled camera tagged "MainCamera" (creation order); nothing when none.
  static Camera* main();
  // Active and enabled cameras in drawing order: by depth, then creation order.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the vertical extent of the view in world units, for an orthographic camera.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  // Vertical, in degrees; kept within (0, 179].
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance);
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance);

  // The viewport rectangle, normalised over the screen (0, 0, 1, 1 is the whole screen).
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& rect) { rect_ = rect; }
  // The viewport rectangle in pixels, cut to the screen.
  Rect pixelRect() const;
  void SetPixelRect(const Rect& pixels);
  int pixelWidth() const;
  int pixelHeight() const;

  // Width over height: the pixel rectangle's unless set; ResetAspect returns to that.
  float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { aspectSet_ = false; }

  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  // Cameras of greater depth draw later (on top).
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }

  // Where the camera draws: a texture, or the screen when none (or once the texture is gone).
  RenderTexture* targetTexture() const;
  void SetTargetTexture(RenderTexture* texture);
  // Draws the camera once, now, into its target; the drawing is recorded (see render_texture.h)
  // and the texture keeps the camera in its contents. Works for a disabled camera too.
  void Render();

  // World to camera space (camera space looks down -Z, as projection matrices expect).
  glm::mat4 worldToCameraMatrix() const;
  // The projection from camera space to clip space; a matrix that was set replaces the one made
  // from the settings until ResetProjectionMatrix. Every conversion below goes through it.
  glm::mat4 projectionMatrix() const;
  void SetProjectionMatrix(const glm::mat4& projection);
  void ResetProjectionMatrix() { projectionSet_ = false; }

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  // From the near plane through the point, away from the camera.
  Ray ViewportPointToRay(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const;

 private:
  glm::mat4 DefaultProjection() const;
  // Depth along the camera's forward axis.
  float DepthOf(const glm::vec3& world) const;

  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  bool aspectSet_ = false;
  float aspect_ = 1.0f;
  int cullingMask_ = kEverything;
  float depth_ = 0.0f;
  bool projectionSet_ = false;
  glm::mat4 projection_{1.0f};
  Ref<RenderTexture> targetTexture_;
};

}  // namespace engine
