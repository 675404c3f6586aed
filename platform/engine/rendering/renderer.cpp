/*
 * Implements the data side of the renderers: material slots, mesh baking, and the points of lines
 * and trails. Slots only refer to materials, while instances_ owns the copies a renderer makes;
 * asking for an own material goes through InstanceFor, which stores a copy there and points the
 * slot at it. Trail points are added and aged in LateUpdate, against the player's scaled time.
 */
#include "platform/engine/rendering/renderer.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/transform.h"

namespace engine {

// ---- Renderer ----

Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front().Get(); }

void Renderer::SetSharedMaterial(Material* material) {
  if (slots_.empty()) {
    slots_.emplace_back(material);
  } else {
    slots_.front() = material;
  }
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  out.reserve(slots_.size());
  for (const auto& slot : slots_) out.push_back(slot.Get());
  return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  slots_.assign(materials.begin(), materials.end());
}

// Compares addresses. A copy that has left its slot still counts, so putting it back later does
// not cause another copy.
bool Renderer::OwnsMaterial(const Material* material) const {
  if (material == nullptr) return false;
  for (const auto& own : instances_) {
    if (own.get() == material) return true;
  }
  return false;
}

// The slot must exist; the callers check that. A material this renderer did not make is copied
// once per slot, so a shared material sitting in two slots yields two separate instances.
Material* Renderer::InstanceFor(std::size_t slot) {
  Material* current = slots_[slot].Get();
  if (current == nullptr || OwnsMaterial(current)) return current;
  instances_.push_back(Material::Instantiate(*current));
  Material* copy = instances_.back().get();
  slots_[slot] = copy;
  return copy;
}

Material* Renderer::material() { return slots_.empty() ? nullptr : InstanceFor(0); }

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  out.reserve(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) out.push_back(InstanceFor(i));
  return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  block_ = std::make_unique<MaterialPropertyBlock>(block);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
  if (block_) {
    out = *block_;
  } else {
    // Emptied so that values from the caller's earlier use of the block do not pass for this
    // renderer's.
    out.Clear();
  }
}

// ---- SkinnedMeshRenderer ----

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
  std::vector<Transform*> out;
  out.reserve(bones_.size());
  for (const auto& b : bones_) out.push_back(b.Get());
  return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) { bones_.assign(bones.begin(), bones.end()); }

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const {
  const Mesh* source = sharedMesh_.Get();
  // Baking the shared mesh into itself must stop here, since the Clear below would wipe the source
  // before it is copied.
  if (source == &mesh) return;
  mesh.Clear();
  if (source == nullptr) return;
  mesh.SetVertices(source->vertices());
  mesh.SetNormals(source->normals());
  mesh.SetTangents(source->tangents());
  mesh.SetColors(source->colors());
  std::vector<glm::vec2> uvs;
  for (int channel = 0; channel < Mesh::kUVChannels; ++channel) {
    source->GetUVs(channel, uvs);
    mesh.SetUVs(channel, uvs);
  }
  // The count is set first so that every index used in the loop has its submesh.
  mesh.SetSubMeshCount(source->subMeshCount());
  for (int s = 0; s < source->subMeshCount(); ++s) mesh.SetTriangles(source->GetTriangles(s), s);
}

// ---- LineRenderer ----

void LineRenderer::SetPositionCount(int count) {
  // A negative count is taken as zero, since the cast would turn it into a huge size. Points that
  // remain keep their positions.
  positions_.resize(count < 0 ? 0 : static_cast<std::size_t>(count), glm::vec3(0.0f));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("[LineRenderer] GetPosition() - index " + std::to_string(index) + " is outside the " +
               std::to_string(positionCount()) + " points");
    return glm::vec3(0.0f);
  }
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("[LineRenderer] SetPosition() - index " + std::to_string(index) + " is outside the " +
               std::to_string(positionCount()) + " points");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

// ---- TrailRenderer ----

glm::vec3 TrailRenderer::GetPosition(int index) const {
  // Index 0 is the oldest point, so indices shift down whenever LateUpdate drops expired ones.
  if (index < 0 || index >= positionCount()) {
    Log::Error("[TrailRenderer] GetPosition() - index " + std::to_string(index) + " is outside the " +
               std::to_string(positionCount()) + " points");
    return glm::vec3(0.0f);
  }
  return points_[static_cast<std::size_t>(index)].position;
}

std::vector<glm::vec3> TrailRenderer::GetPositions() const {
  std::vector<glm::vec3> out;
  out.reserve(points_.size());
  for (const auto& p : points_) out.push_back(p.position);
  return out;
}

void TrailRenderer::LateUpdate() {
  const Player* player = Player::Current();
  // Points are stored in the order they were added, so expiry stops at the first one still young
  // enough. With a time of 5, a point added at 2.0 is kept at 6.9 and dropped at 7.0.
  const double now = player != nullptr ? player->ScaledTimeExact() : 0.0;
  // A point lives for time seconds; a trail time of zero or less keeps none.
  while (!points_.empty() && !(now - points_.front().time < static_cast<double>(time_))) points_.pop_front();
  // Placed after the expiry, so a trail that has stopped emitting still fades.
  if (!emitting_ || !(time_ > 0.0f)) return;
  const glm::vec3 here = GetTransform()->position();
  // Distance is measured from the last added point, not from the last frame, so small moves add
  // up: with the default 0.1, steps of 0.04 add a point on the third. last_ outlives expired
  // points, so an object at rest adds no new ones.
  if (!last_ || glm::length(here - *last_) >= minVertexDistance_) {
    points_.push_back(Point{here, now});
    last_ = here;
  }
}

}  // namespace engine
