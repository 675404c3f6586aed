/*
 * Holds mesh arrays and checks what is written into them, and gives a mesh filter its private copy
 * on demand. Bad channels, submeshes and indices are logged and leave the stored data as it was.
 * Triangles are checked against the vertices present at the time, so vertices have to be set
 * first.
 */
#include "platform/engine/rendering/mesh.h"

#include <string>

#include "platform/engine/log.h"

namespace engine {

Mesh::Mesh(const Mesh& source)
    : ScriptableObject(source.Name()),
      vertices_(source.vertices_),
      normals_(source.normals_),
      tangents_(source.tangents_),
      colors_(source.colors_),
      subMeshes_(source.subMeshes_) {
  for (int i = 0; i < kUVChannels; ++i) uvs_[i] = source.uvs_[i];
}

Mesh::~Mesh() = default;

std::unique_ptr<Mesh> Mesh::Instantiate(const Mesh& source) {
  auto copy = std::make_unique<Mesh>(source);
  copy->SetName(source.Name() + " (Instance)");
  return copy;
}

void Mesh::SetUVs(int channel, std::vector<glm::vec2> uvs) {
  if (channel < 0 || channel >= kUVChannels) {
    Log::Error("[Mesh] SetUVs() - channel " + std::to_string(channel) + " is outside 0.." +
               std::to_string(kUVChannels - 1));
    return;
  }
  uvs_[channel] = std::move(uvs);
}

void Mesh::GetUVs(int channel, std::vector<glm::vec2>& out) const {
  // Emptied before the check, so a bad channel does not leave the caller with old coordinates.
  out.clear();
  if (channel < 0 || channel >= kUVChannels) {
    Log::Error("[Mesh] GetUVs() - channel " + std::to_string(channel) + " is outside 0.." +
               std::to_string(kUVChannels - 1));
    return;
  }
  out = uvs_[channel];
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 0) count = 0;
  subMeshes_.resize(static_cast<std::size_t>(count));
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> out;
  for (const auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
  return out;
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  if (subMesh < 0) {
    Log::Error("[Mesh] SetTriangles() - submesh " + std::to_string(subMesh) + " does not exist");
    return;
  }
  if (triangles.size() % 3 != 0) {
    Log::Error("[Mesh] SetTriangles() - the index count " + std::to_string(triangles.size()) +
               " is not a multiple of three");
    return;
  }
  // Every index is checked before anything is stored, so a rejected list leaves the submesh's old
  // triangles in place.
  for (int index : triangles) {
    if (index < 0 || index >= vertexCount()) {
      Log::Error("[Mesh] SetTriangles() - index " + std::to_string(index) + " is outside the " +
                 std::to_string(vertexCount()) + " vertices");
      return;
    }
  }
  // Submesh 2 on a mesh that has one submesh grows the list to three and leaves submesh 1 empty.
  if (static_cast<std::size_t>(subMesh) >= subMeshes_.size()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    Log::Error("[Mesh] GetTriangles() - submesh " + std::to_string(subMesh) + " does not exist");
    return {};
  }
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  for (auto& uv : uvs_) uv.clear();
  subMeshes_.clear();
}

MeshFilter::~MeshFilter() = default;

Mesh* MeshFilter::mesh() {
  Mesh* current = sharedMesh_.Get();
  if (current == nullptr) return nullptr;
  // After the first call the handle points at the filter's own copy, which is found here and
  // returned, so repeated calls do not copy again.
  for (const auto& own : instances_) {
    if (own.get() == current) return current;
  }
  // Setting another mesh and calling again adds a second copy. The earlier one stays in the list,
  // so pointers already handed out last as long as the filter.
  instances_.push_back(Mesh::Instantiate(*current));
  sharedMesh_ = instances_.back().get();
  return instances_.back().get();
}

}  // namespace engine
