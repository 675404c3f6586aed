// Meshes drawn inside an interface rectangle: the fit to the rectangle, the painter's order and
// back-face culling, padding of missing vertex data, several providers in one buffer, the tint,
// the scene and skinned sources, and a rectangle of zero size drawing nothing.

#include "interface/canvas_mesh/canvas_mesh_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "interface/canvas_mesh/canvas_mesh_provider.h"
#include "interface/canvas_mesh/canvas_scene_mesh_provider.h"
#include "interface/canvas_mesh/canvas_skinned_mesh_provider.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/primitive_meshes.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

using engine::GameObject;
using zindle::CanvasMeshProvider;
using zindle::CanvasMeshRenderer;

// Feeds small meshes through a canvas mesh renderer and checks the vertices, indices and matrix
// that come out. MakeRenderer sets the rectangle, which decides the scale, and AddProvider hangs a
// mesh and an optional material on the renderer. PopulatedMesh() then returns the buffer,
// rebuilding it if it was marked dirty, so a test that changes something between two reads marks
// it or runs a frame. The fixture owns the meshes, and providers get plain pointers to them.
class CanvasMeshRendererTest : public ::testing::Test {
 protected:
  CanvasMeshRenderer* MakeRenderer(glm::vec2 size, const glm::vec3& euler = glm::vec3(0.0f)) {
    engine::RectTransform* rect = engine::RectTransform::Create("icon");
    rect->SetSizeDelta(size);
    auto* renderer = rect->GetGameObject()->AddComponent<CanvasMeshRenderer>();
    renderer->SetEulerRotation(euler);
    return renderer;
  }

  CanvasMeshProvider* AddProvider(CanvasMeshRenderer* renderer, engine::Mesh* mesh, engine::Material* material = nullptr) {
    auto* provider = GameObject::Create("provider")->AddComponent<CanvasMeshProvider>();
    provider->Mesh = mesh;
    provider->SetMaterial(material);
    renderer->MeshProviders.emplace_back(provider);
    // The provider list is filled directly, so the dirty mark is made by hand; a buffer built
    // before this call could otherwise be returned again without the new mesh.
    renderer->SetVerticesDirty();
    return provider;
  }

  engine::Mesh* Cube() {
    meshes_.push_back(std::make_unique<engine::Mesh>("cube"));
    engine::FillCubeMesh(*meshes_.back());
    return meshes_.back().get();
  }

  // One triangle at z = 0 facing the viewer, without normals, tangents or texture coordinates.
  engine::Mesh* BareTriangle() {
    meshes_.push_back(std::make_unique<engine::Mesh>("bare"));
    engine::Mesh* mesh = meshes_.back().get();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
  }

  // Gives the summed depth of each triangle in drawing order. The buffer's own positions have z
  // flattened to zero, so depth is worked out again from the source mesh and the matrix. Buffer
  // indices are used directly on that mesh, which holds only when it is the sole provider and its
  // vertices start at 0. The sum orders triangles just as the average would.
  static std::vector<float> SummedDepths(const engine::VertexHelper& vh, const engine::Mesh& mesh, const glm::mat4& m) {
    std::vector<float> depths;
    const auto& idx = vh.indices();
    // Written as i + 2 < size because size - 2 would wrap round to a huge unsigned number for an
    // empty buffer.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      float z = 0.0f;
      for (std::size_t k = 0; k < 3; ++k) {
        const glm::vec4 p = m * glm::vec4(mesh.vertices()[static_cast<std::size_t>(idx[i + k])], 1.0f);
        z += p.z / p.w;
      }
      depths.push_back(z);
    }
    return depths;
  }

  engine::Player player_;
  // Held through pointers so that a mesh already handed to a provider keeps its address when the
  // vector grows.
  std::vector<std::unique_ptr<engine::Mesh>> meshes_;
};

TEST_F(CanvasMeshRendererTest, AMeshOfRadiusOneFillsTheSmallerSideOfTheRectangle) {
  struct Case {
    glm::vec2 size;
    float explicitScale;
    float scale;
  };
  // The scale is half the smaller side times the explicit scale: 300x100 gives 100 / 2 * 1 = 50,
  // and 100x300 with 2 gives 100 / 2 * 2 = 100. The cube reaches x = 1, so its largest x equals
  // the scale.
  for (const Case& c : {Case{{200, 200}, 1.0f, 100.0f}, Case{{300, 100}, 1.0f, 50.0f}, Case{{100, 300}, 2.0f, 100.0f}}) {
    CanvasMeshRenderer* renderer = MakeRenderer(c.size);
    renderer->SetExplicitScale(c.explicitScale);
    AddProvider(renderer, Cube());
    const engine::VertexHelper& vh = renderer->PopulatedMesh();
    float maxX = 0.0f;
    for (const engine::UIVertex& v : vh.vertices()) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, c.scale) << c.size.x << "x" << c.size.y;
    EXPECT_FLOAT_EQ(renderer->SharedMatrix()[0][0], c.scale);
  }
}

TEST_F(CanvasMeshRendererTest, AClosedMeshDrawsOnlyItsFrontFacesBackToFront) {
  // The tilt about two axes brings three faces of the cube into view; seen straight on, it would
  // show one.
  CanvasMeshRenderer* renderer = MakeRenderer({200, 200}, {20.0f, 30.0f, 0.0f});
  engine::Mesh* cube = Cube();
  AddProvider(renderer, cube);
  const engine::VertexHelper& vh = renderer->PopulatedMesh();
  // Culling drops triangles, not vertices: all 6 faces keep their 4 corners.
  EXPECT_EQ(vh.currentVertCount(), 24);
  // Three faces look at the viewer, three away: 6 of the 12 triangles.
  EXPECT_EQ(vh.currentIndexCount(), 18);
  const std::vector<float> depths = SummedDepths(vh, *cube, renderer->SharedMatrix());
  // A larger z is farther away, hence the descending order; triangles of equal depth may follow
  // each other either way.
  EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end(), std::greater<>())) << "the farthest triangle comes first";
  for (const engine::UIVertex& v : vh.vertices()) EXPECT_EQ(v.position.z, 0.0f);
}

TEST_F(CanvasMeshRendererTest, MissingNormalsTangentsAndTextureCoordinatesArePadded) {
  CanvasMeshRenderer* renderer = MakeRenderer({200, 200});
  AddProvider(renderer, BareTriangle());
  const engine::VertexHelper& vh = renderer->PopulatedMesh();
  ASSERT_EQ(vh.currentVertCount(), 3);
  EXPECT_EQ(vh.currentIndexCount(), 3);
  for (const engine::UIVertex& v : vh.vertices()) {
    // The normal (0, 0, 1) through the inverse transpose of a uniform scale of 100.
    EXPECT_FLOAT_EQ(v.normal.z, 0.01f);
    EXPECT_EQ(v.uv0, glm::vec2(0.0f));
    // A tangent is multiplied by the matrix itself, so an x of 1 grows to 100 where the normal's 1
    // shrank to 0.01.
    EXPECT_FLOAT_EQ(v.tangent.x, 100.0f);
    EXPECT_EQ(v.tangent.w, 0.0f);
  }
}

TEST_F(CanvasMeshRendererTest, ASecondProvidersIndicesFollowTheFirstProvidersVertices) {
  CanvasMeshRenderer* renderer = MakeRenderer({200, 200});
  AddProvider(renderer, BareTriangle());
  renderer->MeshProviders.emplace_back();  // an empty entry is skipped
  AddProvider(renderer, BareTriangle());
  const engine::VertexHelper& vh = renderer->PopulatedMesh();
  EXPECT_EQ(vh.currentVertCount(), 6);
  // The second mesh also numbers its corners 0, 1, 2; they are shifted by the 3 vertices already
  // in the buffer. Both triangles lie at the same depth, and the first provider's still comes
  // first.
  EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(CanvasMeshRendererTest, WithoutProvidersNothingIsDrawnWithTheWhiteTexture) {
  CanvasMeshRenderer* renderer = MakeRenderer({200, 200});
  EXPECT_EQ(renderer->PopulatedMesh().currentVertCount(), 0);
  EXPECT_EQ(renderer->mainTexture(), engine::MeshGraphic::kWhiteTexture);

  engine::Shader shader("Skin");
  engine::Material material(&shader);
  material.SetMainTexture("Textures/Ball");
  // With a provider in the list, the texture comes from that provider's material instead of the
  // white default.
  AddProvider(renderer, BareTriangle(), &material);
  EXPECT_EQ(renderer->mainTexture(), "Textures/Ball");
}

TEST_F(CanvasMeshRendererTest, TheTintMultipliesTheMaterialColourSoBlackIsASilhouette) {
  engine::Shader shader("Skin");
  engine::Material material(&shader);
  material.SetColor(glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
  CanvasMeshRenderer* renderer = MakeRenderer({200, 200});
  AddProvider(renderer, BareTriangle(), &material);
  // Green is 0.5 * 255 = 127.5, rounded up to 128.
  EXPECT_EQ(renderer->PopulatedMesh().vertices()[0].color, glm::u8vec4(255, 128, 0, 255));
  renderer->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  // The tint is baked into the vertex colours, so the buffer must be rebuilt before black shows.
  // Zero times any material colour is zero, while alpha stays 1 * 1.
  renderer->SetVerticesDirty();
  EXPECT_EQ(renderer->PopulatedMesh().vertices()[0].color, glm::u8vec4(0, 0, 0, 255));
}

TEST_F(CanvasMeshRendererTest, AZeroSizeRectangleDrawsNothingInsteadOfNotANumber) {
  // One zero side is enough, since the smaller side sets the scale. A matrix scaled by zero has no
  // inverse, and the normals need one.
  for (glm::vec2 size : {glm::vec2(0.0f, 200.0f), glm::vec2(200.0f, 0.0f), glm::vec2(0.0f)}) {
    CanvasMeshRenderer* renderer = MakeRenderer(size, {20.0f, 30.0f, 0.0f});
    AddProvider(renderer, Cube());
    const engine::VertexHelper& vh = renderer->PopulatedMesh();
    EXPECT_EQ(vh.currentVertCount(), 0) << size.x << "x" << size.y;
    EXPECT_EQ(vh.currentIndexCount(), 0);
  }
}

TEST_F(CanvasMeshRendererTest, ItRebuildsEveryFrameAndRefitsWhenItsRectangleResizes) {
  CanvasMeshRenderer* renderer = MakeRenderer({200, 200});
  AddProvider(renderer, BareTriangle());
  player_.RunFrames(1);
  renderer->PopulatedMesh();
  // Read after a call to PopulatedMesh(), so that a rebuild still pending from the set-up or the
  // frame is already counted and the next comparison starts clean.
  const int rebuilds = renderer->rebuildCount();
  renderer->PopulatedMesh();
  EXPECT_EQ(renderer->rebuildCount(), rebuilds) << "no rebuild without a dirty mark";
  renderer->rectTransform()->SetSizeDelta({100.0f, 100.0f});
  player_.RunFrames(1);
  EXPECT_FLOAT_EQ(renderer->SharedMatrix()[0][0], 50.0f);
  // Vertex 1 of the triangle is (0, 1, 0), so its y is the new scale itself: 100 / 2 = 50.
  EXPECT_FLOAT_EQ(renderer->PopulatedMesh().vertices()[1].position.y, 50.0f);
  EXPECT_EQ(renderer->rebuildCount(), rebuilds + 1);
}

TEST_F(CanvasMeshRendererTest, TheSourcesBelowARootAreDrawnWhereTheyStandAndTheSkinnedScaleIsDividedOut) {
  GameObject* root = GameObject::Create("model");
  GameObject* head = GameObject::Create("head", root->GetTransform());
  head->GetTransform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
  head->AddComponent<engine::MeshFilter>()->SetSharedMesh(BareTriangle());
  head->AddComponent<engine::MeshRenderer>();
  GameObject* body = GameObject::Create("body", root->GetTransform());
  // Set before the root is handed over, so that the later check for a scale of one proves the
  // reset took place.
  body->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  body->AddComponent<engine::SkinnedMeshRenderer>()->SetSharedMesh(BareTriangle());

  CanvasMeshRenderer* renderer = MakeRenderer({200, 200});
  renderer->SetRootTransform(root->GetTransform());
  // Stops the test here if a source was missed, because the lines below index both entries.
  ASSERT_EQ(renderer->MeshProviders.size(), 2u);
  EXPECT_NE(dynamic_cast<zindle::CanvasSkinnedMeshProvider*>(renderer->MeshProviders[0].Get()), nullptr)
      << "skinned meshes come first";
  EXPECT_NE(dynamic_cast<zindle::CanvasSceneMeshProvider*>(renderer->MeshProviders[1].Get()), nullptr);
  EXPECT_EQ(body->GetTransform()->localScale(), glm::vec3(1.0f)) << "the skinned provider's reset sets its scale to one";

  // The reset left the scale at one, where dividing by it would go unnoticed; 2 makes a missing
  // division show up as a doubled height.
  body->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  renderer->SetVerticesDirty();
  const engine::VertexHelper& vh = renderer->PopulatedMesh();
  // Vertices follow provider order: 0 to 2 are the body's and 3 to 5 the head's, although the head
  // was created first.
  ASSERT_EQ(vh.currentVertCount(), 6);
  // The baked pose is divided by the body's scale of 2; the body then scales it back up.
  EXPECT_FLOAT_EQ(vh.vertices()[1].position.y, 100.0f);
  // The head stands one unit up.
  EXPECT_FLOAT_EQ(vh.vertices()[3].position.y, 100.0f);
  // The corner's own height of 1 plus the head's 1 makes 2, times the scale of 100.
  EXPECT_FLOAT_EQ(vh.vertices()[4].position.y, 200.0f);
}

TEST_F(CanvasMeshRendererTest, TheFirstProvidersMatCapIsCopiedIntoThePrivateMaterial) {
  engine::Shader shader("MatCap");
  engine::Material shared(&shader);
  shared.SetTexture("_MatCap", "Textures/Plain");
  engine::Material skin(&shader);
  skin.SetTexture("_MatCap", "Textures/Shiny");

  engine::RectTransform* rect = engine::RectTransform::Create("icon");
  rect->SetSizeDelta({200.0f, 200.0f});
  GameObject* go = rect->GetGameObject();
  // Inactive until the material is set, so that the renderer wakes with it and has its private
  // copy from then on.
  go->SetActive(false);
  auto* renderer = go->AddComponent<CanvasMeshRenderer>();
  renderer->SetMaterial(&shared);
  go->SetActive(true);
  ASSERT_TRUE(renderer->IsMaterialInstantiated());
  ASSERT_NE(renderer->material(), &shared);
  AddProvider(renderer, BareTriangle(), &skin);
  // The texture is looked up after this rebuild, with the provider in place. The shared material
  // must come through unchanged, since other users of it would otherwise take on this skin's look.
  renderer->PopulatedMesh();
  EXPECT_EQ(renderer->material()->GetTexture("_MatCap"), "Textures/Shiny");
  EXPECT_EQ(shared.GetTexture("_MatCap"), "Textures/Plain");
}

}  // namespace
