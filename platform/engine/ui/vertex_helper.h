#pragma once
// The vertex buffer an interface graphic fills when it is rebuilt: vertices (position, normal,
// tangent, 32-bit colour, first texture coordinates) and triangles as index triples. Nothing is
// uploaded; the buffer is there to be read back.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

namespace engine {

struct UIVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 0.0f, -1.0f};
  glm::vec4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
  glm::u8vec4 color{255, 255, 255, 255};
  glm::vec2 uv0{0.0f};
};

// A colour of 0..1 components as four bytes (clamped, rounded to the nearest byte).
glm::u8vec4 ToColor32(const glm::vec4& color);

class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  // The indices are not checked against the vertices; a graphic adds its vertices first.
  void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
