#pragma once
// Renderers: the components that would draw an object. Nothing is drawn; each keeps what drawing
// would read (enabled flag, materials, sorting, a property block and its own data) so that it can
// be inspected.
//
// Materials. A renderer has a list of material slots holding handles (a slot whose material was
// destroyed reads as null). sharedMaterial/sharedMaterials give and take the materials as they
// are, shared with everything else that uses them. material()/materials() give the renderer's
// own instances: the first call for a slot copies the slot's material (Material::Instantiate),
// puts the copy in the slot and keeps it, so editing it leaves the shared material alone; later
// calls give the same copy until another material is put in the slot. Instances live as long as
// the renderer.
//
// A renderer is a Behaviour for its enabled flag; the trail renderer also uses the frame calls.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/mesh.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  // The first slot's material (null when there is no slot or its material is gone).
  Material* sharedMaterial() const;
  // Puts the material in the first slot (made when there is none); null empties the slot.
  void SetSharedMaterial(Material* material);
  std::vector<Material*> sharedMaterials() const;
  // One slot per entry.
  void SetSharedMaterials(const std::vector<Material*>& materials);

  // The renderer's own instance of the first slot's material (see above); null when the slot is
  // empty.
  Material* material();
  void SetMaterial(Material* material) { SetSharedMaterial(material); }
  std::vector<Material*> materials();
  void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }
  int materialCount() const { return static_cast<int>(slots_.size()); }
  // Whether the material is an instance this renderer made.
  bool OwnsMaterial(const Material* material) const;

  // Values laid over every material of this renderer without touching the materials. The block
  // is copied in and out.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void SetPropertyBlock(std::nullptr_t) { block_.reset(); }
  // Fills out with the renderer's block (emptied when it has none).
  void GetPropertyBlock(MaterialPropertyBlock& out) const;
  bool HasPropertyBlock() const { return block_ != nullptr; }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

 protected:
  Renderer() = default;

 private:
  Material* InstanceFor(std::size_t slot);

  std::vector<Ref<Material>> slots_;
  std::vector<std::unique_ptr<Material>> instances_;
  std::unique_ptr<MaterialPropertyBlock> block_;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
};

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() = default;
};

class SkinnedMeshRenderer final : public Renderer {
 public:
  SkinnedMeshRenderer() = default;

  Mesh* sharedMesh() const { return sharedMesh_.Get(); }
  void SetSharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }
  // Bones in order; a destroyed bone reads as null.
  std::vector<Transform*> bones() const;
  void SetBones(const std::vector<Transform*>& bones);
  Transform* rootBone() const { return rootBone_.Get(); }
  void SetRootBone(Transform* bone) { rootBone_ = bone; }

  // The current pose into the given mesh. Nothing deforms here, so the pose is the shared mesh as
  // it is (the mesh is emptied when there is none).
  void BakeMesh(Mesh& mesh) const;

 private:
  Ref<Mesh> sharedMesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() = default;

  // A sprite asset id; empty for none.
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  const glm::vec4& color() const { return color_; }
  void SetColor(const glm::vec4& color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

 private:
  std::string sprite_;
  glm::vec4 color_{1.0f};
  bool flipX_ = false;
  bool flipY_ = false;
};

class LineRenderer final : public Renderer {
 public:
  LineRenderer() = default;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points are at the origin.
  void SetPositionCount(int count);
  // An index outside the points is logged; reading one gives the origin.
  glm::vec3 GetPosition(int index) const;
  void SetPosition(int index, const glm::vec3& position);
  const std::vector<glm::vec3>& GetPositions() const { return positions_; }
  void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

 private:
  std::vector<glm::vec3> positions_;
  bool useWorldSpace_ = true;
};

// A trail behind a moving object: after each frame's updates, while it is enabled and emitting, a
// point is added at the object's world position when it is the first one (since the trail was
// made or cleared) or the object has moved minVertexDistance from the point added last; points
// older than time (seconds of game time) fall off, so the trail of a still object fades away.
class TrailRenderer final : public Renderer {
 public:
  TrailRenderer() = default;

  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }

  // Drops every point; the next one is added wherever the object is.
  void Clear() {
    points_.clear();
    last_.reset();
  }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first. An index outside the points is logged and gives the origin.
  glm::vec3 GetPosition(int index) const;
  std::vector<glm::vec3> GetPositions() const;

  void LateUpdate() override;

 private:
  struct Point {
    glm::vec3 position;
    double time;
  };
  std::deque<Point> points_;
  std::optional<glm::vec3> last_;
  float time_ = 5.0f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
};

// Draws the particles of the particle system on the same object.
class ParticleSystemRenderer final : public Renderer {
 public:
  ParticleSystemRenderer() = default;
};

}  // namespace engine
