/*
 * Copies a 3D mesh into a 2D vertex buffer as flat triangles in painter's order. A provider first
 * calls UpdateDrawColor, which leaves the colour in a shared scratch vertex, and then AddMesh,
 * which stamps that colour on each vertex it appends. AddMesh transforms the vertices in place in
 * the scratch lists, so Triangle can take depth and facing from the transformed positions.
 */
#include "interface/canvas_mesh/a_canvas_mesh_provider.h"

#include <algorithm>

namespace zindle {

namespace {

struct CanvasMeshScratch {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> tangents;
  std::vector<glm::vec2> uvs;
  std::vector<int> indices;
  std::vector<ACanvasMeshProvider::Triangle> triangles;
  engine::UIVertex vertex;
};

CanvasMeshScratch& Scratch() {
  static CanvasMeshScratch scratch;
  return scratch;
}

// Leaves the list at exactly count entries, cutting a longer one, so the vertex loop can index
// each attribute by vertex number.
template <class T>
void PadTo(std::vector<T>& list, std::size_t count, const T& value) {
  if (list.size() > count) list.resize(count);
  while (list.size() < count) list.push_back(value);
}

}  // namespace

ACanvasMeshProvider::Triangle::Triangle(int a, int b, int c, const std::vector<glm::vec3>& vertices)
    : v1(a), v2(b), v3(c) {
  const glm::vec3& p1 = vertices[static_cast<std::size_t>(a)];
  const glm::vec3& p2 = vertices[static_cast<std::size_t>(b)];
  const glm::vec3& p3 = vertices[static_cast<std::size_t>(c)];
  // The sum orders triangles just as the average would: corners at z 1, 2 and 3 give 6 and are
  // drawn before a triangle that sums to 3.
  z = p1.z + p2.z + p3.z;
  // Corners (0, 0, 0), (0, 1, 0) and (1, 0, 0) run clockwise and give (0, 0, -1), which AddMesh
  // keeps; swapping the last two gives z = 1 and the triangle is dropped.
  normal = glm::cross(p2 - p1, p3 - p1);
}

void ACanvasMeshProvider::UpdateDrawColor(const glm::vec4& tint) {
  static const int kColor = engine::Shader::PropertyToID("_Color");
  const engine::Material* material = Material();
  const glm::vec4 base = material != nullptr && material->HasProperty(kColor) ? material->GetColor(kColor) : glm::vec4(1.0f);
  Scratch().vertex.color = engine::ToColor32(tint * base);
}

std::string ACanvasMeshProvider::MainTextureOf(const engine::Material* material) {
  return material != nullptr ? material->mainTexture() : std::string();
}

void ACanvasMeshProvider::AddMesh(engine::VertexHelper& vh, const engine::Mesh& mesh, const glm::mat4& transformation,
                                  const glm::mat4& normalsTransform) {
  CanvasMeshScratch& s = Scratch();
  const int start = vh.currentVertCount();
  const std::size_t count = static_cast<std::size_t>(mesh.vertexCount());
  s.vertices = mesh.vertices();
  s.normals = mesh.normals();
  s.tangents = mesh.tangents();
  mesh.GetUVs(UVChannel, s.uvs);
  PadTo(s.normals, count, glm::vec3(0.0f, 0.0f, 1.0f));
  PadTo(s.tangents, count, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
  PadTo(s.uvs, count, glm::vec2(0.0f));

  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec4 p = transformation * glm::vec4(s.vertices[i], 1.0f);
    s.vertices[i] = glm::vec3(p) / p.w;
    s.normals[i] = glm::vec3(normalsTransform * glm::vec4(s.normals[i], 0.0f));
    s.tangents[i] = transformation * s.tangents[i];
    // Only the drawn position is flattened; s.vertices keeps its z for the sort and the facing
    // test below.
    s.vertex.position = glm::vec3(s.vertices[i].x, s.vertices[i].y, 0.0f);
    s.vertex.uv0 = s.uvs[i];
    s.vertex.normal = s.normals[i];
    s.vertex.tangent = s.tangents[i];
    vh.AddVert(s.vertex);
  }

  for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
    s.indices = mesh.GetTriangles(sub);
    s.triangles.clear();
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      s.triangles.emplace_back(s.indices[i], s.indices[i + 1], s.indices[i + 2], s.vertices);
    }
    // Stable, so equal depths keep the mesh's order and a run is repeatable.
    std::stable_sort(s.triangles.begin(), s.triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return a.z > b.z; });
    for (const Triangle& t : s.triangles) {
      // A triangle seen exactly edge-on has normal.z 0 and is kept.
      if (t.normal.z > 0.0f) continue;
      vh.AddTriangle(start + t.v1, start + t.v2, start + t.v3);
    }
  }
}

}  // namespace zindle
