/*
 * Rebuilds an interface graphic from a list of mesh providers, each placed by one shared rotation
 * and scale matrix. Changes of rotation, scale or rectangle recompute that matrix and mark the
 * vertices dirty; OnPopulateMesh later reads it, adds the root-relative placement and hands the
 * result to each provider in turn. SetupSource fills the list from a hierarchy, and its first
 * entry also supplies the main texture and the mat-cap.
 */
#include "interface/canvas_mesh/canvas_mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "interface/canvas_mesh/canvas_scene_mesh_provider.h"
#include "interface/canvas_mesh/canvas_skinned_mesh_provider.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/ui/rect_transform.h"

namespace zindle {

namespace {

bool IsInvertible(const glm::mat4& m) {
  const float det = glm::determinant(m);
  return std::isfinite(det) && det != 0.0f;
}

template <class TProvider, class TRenderer>
void AddProvidersFor(engine::Transform* root, std::vector<engine::Ref<ACanvasMeshProvider>>& providers) {
  for (TRenderer* renderer : root->GetComponentsInChildren<TRenderer>()) {
    auto* provider = renderer->template GetComponent<TProvider>();
    // Only a provider made here is reset to pick up its renderer; one already on the object keeps
    // its own references.
    if (provider == nullptr) {
      provider = renderer->GetGameObject()->template AddComponent<TProvider>();
      provider->Reset();
    }
    providers.emplace_back(provider);
  }
}

}  // namespace

void CanvasMeshRenderer::Awake() {
  engine::MeshGraphic::Awake();
  UpdateSharedMatrix();
  if (!_isMaterialInstantiated) {
    if (const engine::Material* shared = material()) {
      _materialInstance = engine::Material::Instantiate(*shared);
      SetMaterial(_materialInstance.get());
    }
    _isMaterialInstantiated = true;
  }
}

void CanvasMeshRenderer::Update() {
  SetVerticesDirty();
}

void CanvasMeshRenderer::OnRectTransformDimensionsChange() {
  UpdateSharedMatrix();
  SetVerticesDirty();
  SetMaterialDirty();
}

void CanvasMeshRenderer::SetEulerRotation(const glm::vec3& degrees) {
  _eulerRotation = degrees;
  UpdateSharedMatrix();
  SetVerticesDirty();
}

void CanvasMeshRenderer::SetExplicitScale(float scale) {
  _explicitScale = scale;
  UpdateSharedMatrix();
  SetVerticesDirty();
}

void CanvasMeshRenderer::SetRootTransform(engine::Transform* root) {
  _rootTransform = root;
  // A null root leaves the present providers in the list; they are then drawn with the shared
  // matrix alone.
  if (root != nullptr) SetupSource(root);
}

void CanvasMeshRenderer::SetupSource(engine::Transform* root) {
  MeshProviders.clear();
  if (root != nullptr) {
    // Skinned meshes come first, so one of them, if present, is drawn first and supplies the
    // texture and mat-cap.
    AddProvidersFor<CanvasSkinnedMeshProvider, engine::SkinnedMeshRenderer>(root, MeshProviders);
    AddProvidersFor<CanvasSceneMeshProvider, engine::MeshRenderer>(root, MeshProviders);
  }
  UpdateSharedMatrix();
}

std::string CanvasMeshRenderer::mainTexture() const {
  if (!MeshProviders.empty()) {
    if (const ACanvasMeshProvider* first = MeshProviders.front().Get()) {
      std::string texture = first->GetMainTexture();
      if (!texture.empty()) return texture;
    }
  }
  return kWhiteTexture;
}

void CanvasMeshRenderer::UpdateSharedMatrix() {
  const engine::RectTransform* rt = rectTransform();
  const engine::Rect r = rt != nullptr ? rt->rect() : engine::Rect{};
  // A 200 by 100 rectangle with explicit scale 1 gives 50, so a mesh of radius 1 spans the 100
  // units of the shorter side.
  const float s = std::min(r.width, r.height) * 0.5f * _explicitScale;
  _sharedMatrix = glm::mat4_cast(engine::Euler(_eulerRotation)) * glm::scale(glm::mat4(1.0f), glm::vec3(s));
}

void CanvasMeshRenderer::CopyMatCap() {
  engine::Material* own = material();
  // front() needs a non-empty list, which OnPopulateMesh checks before it calls this.
  const ACanvasMeshProvider* first = MeshProviders.front().Get();
  const engine::Material* theirs = first != nullptr ? first->Material() : nullptr;
  if (own == nullptr || theirs == nullptr) return;
  if (own->HasProperty(ShaderPropIDMatCap) && theirs->HasProperty(ShaderPropIDMatCap)) {
    own->SetTexture(ShaderPropIDMatCap, theirs->GetTexture(ShaderPropIDMatCap));
  }
}

void CanvasMeshRenderer::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (MeshProviders.empty()) return;
  CopyMatCap();
  const engine::Transform* root = _rootTransform.Get();
  for (const engine::Ref<ACanvasMeshProvider>& ref : MeshProviders) {
    ACanvasMeshProvider* provider = ref.Get();
    if (provider == nullptr) continue;
    // Read right to left: provider space to world, world to root space, then the shared scale and
    // rotation.
    const glm::mat4 transformation =
        root == nullptr ? _sharedMatrix
                        : _sharedMatrix * (root->worldToLocalMatrix() * provider->GetTransform()->localToWorldMatrix());
    if (!IsInvertible(transformation)) continue;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling;
    // taking the inverse relies on the check above.
    const glm::mat4 normalsTransform = glm::transpose(glm::inverse(transformation));
    provider->OnPopulateMesh(vh, transformation, normalsTransform, color());
  }
}

}  // namespace zindle
