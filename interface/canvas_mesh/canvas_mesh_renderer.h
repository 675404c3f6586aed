#pragma once
// An interface graphic that draws 3D meshes inside its rectangle, without a camera: every rebuild
// copies the triangles of its mesh providers into its vertex buffer, rotated by eulerRotation and
// scaled so that a mesh of radius 1 around its origin fills the smaller side of the rectangle
// (scale = min(width, height) x 0.5 x explicitScale), back to front and without the faces turned
// away (see ACanvasMeshProvider::AddMesh). It marks itself for rebuild every frame, so a skinned
// mesh animates.
//
// With a root transform set, each provider is placed where it stands relative to that root.
// A rectangle of zero size (or a transformation that cannot be inverted) draws nothing: there is
// no scale that fits a mesh into it, and the normals would come out as not-a-number.
//
// When it wakes it draws with a private copy of its material, so copying the first provider's
// mat-cap texture ("_MatCap") into it leaves the shared material alone.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "interface/canvas_mesh/a_canvas_mesh_provider.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/mesh_graphic.h"

namespace zindle {

class CanvasMeshRenderer : public engine::MeshGraphic {
 public:
  static constexpr int ShaderPropIDMatCap = engine::Shader::PropertyToID("_MatCap");

  // Drawn in list order; empty entries are skipped.
  std::vector<engine::Ref<ACanvasMeshProvider>> MeshProviders;

  const glm::vec3& eulerRotation() const { return _eulerRotation; }
  void SetEulerRotation(const glm::vec3& degrees);
  float explicitScale() const { return _explicitScale; }
  void SetExplicitScale(float scale);
  engine::Transform* RootTransform() const { return _rootTransform.Get(); }
  // Sets the providers up from the root when it is not null (SetupSource).
  void SetRootTransform(engine::Transform* root);
  // The providers become one per skinned mesh renderer below the root (made where missing), then
  // one per plain mesh renderer.
  void SetupSource(engine::Transform* root);

  const glm::mat4& SharedMatrix() const { return _sharedMatrix; }
  bool IsMaterialInstantiated() const { return _isMaterialInstantiated; }
  // The first provider's main texture, else the white texture.
  std::string mainTexture() const override;

  void Awake() override;
  void Update() override;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  void OnRectTransformDimensionsChange() override;

 private:
  void UpdateSharedMatrix();
  void CopyMatCap();

  glm::mat4 _sharedMatrix{1.0f};
  engine::Ref<engine::Transform> _rootTransform;
  glm::vec3 _eulerRotation{0.0f};
  float _explicitScale = 1.0f;
  bool _isMaterialInstantiated = false;
  std::unique_ptr<engine::Material> _materialInstance;
};

}  // namespace zindle
