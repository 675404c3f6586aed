/*
 * Keeps the parent and child links of objects and works out their world poses from local position,
 * rotation and scale. World matrices are cached: a change marks the whole subtree as out of date,
 * and the next read rebuilds what it needs from the topmost stale ancestor down. Reparenting goes
 * through SetParent, which lets Relink change the links, then restores the world pose if asked and
 * tells the player. Code that writes the local fields directly must call MarkChanged() afterwards,
 * or readers keep getting the old pose.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Every working-out of a world pose takes the next number, so that a version is never reused.
std::uint64_t nextWorldVersion = 0;

// Brings an angle into the range from 0 up to but not including 360: -450 leaves -90 after fmod
// and becomes 270.
float NormalizeDegrees(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A value just below a multiple of 360 can round up to 360 itself.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

// Read from right to left, the product turns a vector about z, then x, then y. Euler({0, 90, 0})
// takes +z to +x. EulerAngles relies on this same order.
glm::quat Euler(const glm::vec3& degrees) {
  const glm::vec3 r = degrees * (kPi / 180.0f);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&m](int row, int col) { return m[col][row]; };
  // This element is minus the sine of x. Rounding can push it slightly past 1, where asin would
  // give NaN, hence the clamp.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y;
  float z;
  // Within about a quarter of a degree of straight up or down the cosine of x is nearly zero, and
  // both atan2 calls would work on noise.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: the roll folds into the yaw.
    y = std::atan2(-at(2, 0), at(0, 0));
    // Only the combined turn can be recovered there: angles (90, 30, 10) come back as about (90,
    // 20, 0), which is the same rotation.
    z = 0.0f;
  }
  const float toDeg = 180.0f / kPi;
  return {NormalizeDegrees(x * toDeg), NormalizeDegrees(y * toDeg), NormalizeDegrees(z * toDeg)};
}

namespace detail {
const std::vector<Transform*>& ChildrenOf(const Transform* t) { return t->children(); }
Transform* ParentOf(const Transform* t) { return t->parent(); }
GameObject* ObjectOf(const Transform* t) { return t->GetGameObject(); }
}  // namespace detail

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    throw std::out_of_range("[Transform] GetChild() - index " + std::to_string(index) + " is out of range (" +
                            std::to_string(ChildCount()) + " children)");
  }
  return children_[static_cast<std::size_t>(index)];
}

// Follows a path of names split at '/', one level of children for each part. For "arm/hand" the
// first part ends at index 3 and the next begins at 4. The first child with a matching name is
// taken and there is no going back: if a second "arm" holds the "hand", the result is null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  std::size_t begin = 0;
  while (at != nullptr) {
    const std::size_t slash = path.find('/', begin);
    const std::string part = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->GetGameObject()->Name() == part) {
        next = c;
        break;
      }
    }
    if (slash == std::string::npos) return const_cast<Transform*>(next);
    at = next;
    begin = slash + 1;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

// Returns the live list that holds this transform, so edits through the reference change the real
// order. Which list it is depends on parent_ and scene_, so fetch it before changing either.
std::vector<Transform*>& Transform::Siblings() const {
  if (parent_ != nullptr) return parent_->children_;
  if (Scene* scene = GetGameObject()->scene_) return scene->roots_;
  // Only an object being freed has neither parent nor scene.
  static thread_local std::vector<Transform*> none;
  none.clear();
  return none;
}

int Transform::GetSiblingIndex() const {
  const auto& list = Siblings();
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = Siblings();
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so the limit is the count of the other siblings. With three siblings,
  // asking for 5 gives 2, the last place; SetAsLastSibling relies on this by passing the full
  // count.
  const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + clamped, this);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

// Changes the links only: it leaves the local pose alone and does not check for cycles, which
// SetParent does beforehand.
void Transform::Relink(Transform* p) {
  GameObject* go = GetGameObject();
  // Read before the links change, since it is the scene a detached child becomes a root of.
  Scene* scene = go->scene();
  auto& old = Siblings();
  old.erase(std::remove(old.begin(), old.end(), this), old.end());
  parent_ = p;
  if (p != nullptr) {
    p->children_.push_back(this);
    // Only root objects carry a scene of their own; below a parent scene_ stays null.
    go->scene_ = nullptr;
  } else {
    go->scene_ = scene;
    if (scene != nullptr) scene->roots_.push_back(this);
  }
  ForgetWorld();
  detail::NoteHierarchyChange();
}

// With worldPositionStays the local values are recomputed so that the object keeps its place in
// the world; without it they are kept and the world pose follows the new parent.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // IsChildOf also answers true for the transform itself, so this one test covers both cases. A
  // cycle would make the walks up and down the hierarchy endless.
  if (p != nullptr && p->IsChildOf(this)) {
    throw std::invalid_argument("[Transform] SetParent() - '" + Name() + "' cannot become a child of itself or of its own child");
  }
  GameObject* go = GetGameObject();
  // Activity and world pose are taken under the old parent, as they can no longer be worked out
  // once Relink has run.
  const bool wasActive = go->activeInHierarchy();
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  Relink(p);
  if (worldPositionStays) {
    if (p != nullptr) {
      localRotation_ = glm::normalize(glm::inverse(p->rotation()) * worldRotation);
      localPosition_ = p->InverseTransformPoint(worldPosition);
      const glm::vec3 ps = p->lossyScale();
      for (int i = 0; i < 3; ++i) {
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent scale is zero no value would fit, so the local scale stays as it was.
        if (ps[i] != 0.0f) localScale_[i] = worldScale[i] / ps[i];
      }
    } else {
      localRotation_ = worldRotation;
      localPosition_ = worldPosition;
      localScale_ = worldScale;
    }
  }
  MarkChanged();
  Player* player = Player::Current();
  if (player == nullptr) return;
  const bool nowActive = go->activeInHierarchy();
  // A change of activity refreshes the whole subtree. Otherwise only an object that is active is
  // told of its new parent.
  if (wasActive != nowActive) {
    player->RefreshSubtree(go);
  } else if (nowActive) {
    player->NotifyParentChanged(go);
  }
}

// Goes down the whole subtree, because each descendant's world pose depends on this one.
void Transform::MarkChanged() {
  hasChanged_ = true;
  worldValid_ = false;
  for (Transform* c : children_) c->MarkChanged();
}

// Like MarkChanged(), but leaves hasChanged_ alone, so dropping the cache does not by itself count
// as a move.
void Transform::ForgetWorld() {
  worldValid_ = false;
  for (Transform* c : children_) c->ForgetWorld();
}

// A valid transform has valid ancestors, since marking one stale marks everything below it too.
// That is why the early return need not look at the parent.
void Transform::UpdateWorld() const {
  if (worldValid_) return;
  if (parent_ != nullptr) {
    parent_->UpdateWorld();
    world_ = parent_->world_ * LocalMatrix();
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    world_ = LocalMatrix();
    worldRotation_ = localRotation_;
  }
  // The inverse and the lossy scale derive from world_, so they are dropped here and worked out
  // again only when asked for.
  inverseValid_ = false;
  lossyValid_ = false;
  worldVersion_ = ++nextWorldVersion;
  worldValid_ = true;
}

// Updates first, so a stale pose gets its new number before it is compared with one a caller kept.
std::uint64_t Transform::worldVersion() const {
  UpdateWorld();
  return worldVersion_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkChanged();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkChanged();
}

// The product applies scale first, then rotation, then translation, so the position is not
// affected by the object's own scale.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m = m * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  UpdateWorld();
  if (!inverseValid_) {
    inverse_ = glm::inverse(world_);
    inverseValid_ = true;
  }
  return inverse_;
}

// Uses the parent's matrix alone, so this transform's own cache need not be rebuilt.
glm::vec3 Transform::position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
  MarkChanged();
}

glm::quat Transform::rotation() const {
  if (parent_ == nullptr) return localRotation_;
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  const glm::quat n = glm::normalize(q);
  // The inverse of the parent's rotation goes on the left, so that the parent's rotation times the
  // stored one gives back n.
  localRotation_ = parent_ != nullptr ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
  MarkChanged();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// Below a parent the value is read from the world matrix. Rotated children of unevenly scaled
// parents also get skew, which lies off the diagonal and is left out.
glm::vec3 Transform::lossyScale() const {
  if (parent_ == nullptr) return localScale_;
  UpdateWorld();
  if (!lossyValid_) {
    // Undo the world rotation; what is left on the diagonal is the scale along the own axes.
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(worldRotation_)) * glm::mat3(world_);
    lossyScale_ = {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
    lossyValid_ = true;
  }
  return lossyScale_;
}

// The fourth component of 1 lets the translation apply; scale and rotation of all ancestors are
// included as well.
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

// Only rotation applies to directions, so position and scale have no effect and the length is
// kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

}  // namespace engine
