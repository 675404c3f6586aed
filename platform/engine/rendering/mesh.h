#pragma once
// Meshes as plain data (vertices, normals, tangents, colours, texture coordinates in channels,
// triangles per submesh), and the component that holds an object's mesh. Nothing is uploaded or
// drawn. Meshes are assets like materials: registered and shared, or made and owned by code; a
// MeshFilter holds its shared mesh through a handle and owns only the copy it makes itself.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {

class Mesh final : public ScriptableObject {
 public:
  static constexpr int kUVChannels = 8;

  Mesh() = default;
  explicit Mesh(std::string name) : ScriptableObject(std::move(name)) {}
  // A copy of every array under the same name.
  Mesh(const Mesh& source);
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh() override;

  static std::unique_ptr<Mesh> Instantiate(const Mesh& source);

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<glm::vec3> vertices) { vertices_ = std::move(vertices); }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  void SetNormals(std::vector<glm::vec3> normals) { normals_ = std::move(normals); }
  const std::vector<glm::vec4>& tangents() const { return tangents_; }
  void SetTangents(std::vector<glm::vec4> tangents) { tangents_ = std::move(tangents); }
  const std::vector<glm::vec4>& colors() const { return colors_; }
  void SetColors(std::vector<glm::vec4> colors) { colors_ = std::move(colors); }

  // Channel 0 is the main one. A channel outside 0..7 is logged and reads as empty.
  const std::vector<glm::vec2>& uv() const { return uvs_[0]; }
  void SetUVs(int channel, std::vector<glm::vec2> uvs);
  void GetUVs(int channel, std::vector<glm::vec2>& out) const;

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Keeps the first submeshes, adds empty ones.
  void SetSubMeshCount(int count);
  // Every submesh's indices, in submesh order.
  std::vector<int> triangles() const;
  // The whole mesh as one submesh.
  void SetTriangles(std::vector<int> triangles) { SetTriangles(std::move(triangles), 0); }
  // Logged and ignored when the count is not a multiple of three, an index is outside the
  // vertices or the submesh is negative; a submesh past the end adds submeshes up to it.
  void SetTriangles(std::vector<int> triangles, int subMesh);
  // A copy of the submesh's indices; logged and empty for a submesh that does not exist.
  std::vector<int> GetTriangles(int subMesh) const;

  // Every array emptied.
  void Clear();

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec4> tangents_;
  std::vector<glm::vec4> colors_;
  std::vector<glm::vec2> uvs_[kUVChannels];
  std::vector<std::vector<int>> subMeshes_;
};

class MeshFilter final : public Component {
 public:
  MeshFilter() = default;
  ~MeshFilter() override;

  Mesh* sharedMesh() const { return sharedMesh_.Get(); }
  void SetSharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }
  // The filter's own copy of its shared mesh, made on first use and kept (the shared mesh stays
  // untouched); nothing without a mesh.
  Mesh* mesh();
  void SetMesh(Mesh* mesh) { sharedMesh_ = mesh; }

 private:
  Ref<Mesh> sharedMesh_;
  std::vector<std::unique_ptr<Mesh>> instances_;
};

}  // namespace engine
