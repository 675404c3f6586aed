#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy. Every GameObject
// has exactly one, made with it.
//
// Conventions are the engine's: +Z forward, +Y up, +X right; rotations are unit quaternions;
// Euler angles are degrees applied Z, then X, then Y. A change of pose marks hasChanged on the
// transform and on every transform below it; only user code clears it.
//
// The world pose is worked out once and kept until a write to the transform or to one above it
// (pose, parent) throws it away; reads of an unchanged hierarchy cost no walk to the root.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"

namespace engine {

// Rotation of the Euler angles (degrees): z about Z, then x about X, then y about Y.
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
// The Euler angles (degrees, each in [0, 360)) of a rotation, as the engine reads them back.
glm::vec3 EulerAngles(const glm::quat& rotation);

class Transform final : public Component {
 public:
  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  const std::vector<Transform*>& children() const { return children_; }
  // Throws std::out_of_range for a bad index.
  Transform* GetChild(int index) const;
  // A direct child by name; "a/b" walks down names. Nothing when absent.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;

  // Order among siblings (among the scene's root objects for a root).
  int GetSiblingIndex() const;
  // Clamped to the valid range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();

  // Local pose.
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  // World pose.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }
  // The world scale read off the world matrix (exact unless a rotated parent is scaled unevenly).
  glm::vec3 lossyScale() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  // Rotation only; scale does not change a direction.
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  bool hasChanged() const { return hasChanged_; }
  void SetHasChanged(bool changed) { hasChanged_ = changed; }

  // Changes whenever the world pose may have changed (a write to it or above it, a new parent);
  // the same number means the same world pose. Unlike hasChanged, nobody clears it.
  std::uint64_t worldVersion() const;

 private:
  friend class GameObject;
  friend class Player;
  Transform() = default;

  void MarkChanged();
  // Drops the kept world pose here and below, without marking hasChanged.
  void ForgetWorld();
  glm::mat4 LocalMatrix() const;
  // Works out the kept world pose (and the ones above it) when a write dropped it.
  void UpdateWorld() const;
  // Moves this transform among the children of p (or the roots of its scene for nullptr) without
  // changing the pose or raising callbacks.
  void Relink(Transform* p);
  std::vector<Transform*>& Siblings() const;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  bool hasChanged_ = true;

  // The kept world pose; valid while worldValid_. The inverse and the lossy scale are worked out
  // on their first read.
  mutable bool worldValid_ = false;
  mutable bool inverseValid_ = false;
  mutable bool lossyValid_ = false;
  mutable std::uint64_t worldVersion_ = 0;
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverse_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 lossyScale_{1.0f};
};

}  // namespace engine
