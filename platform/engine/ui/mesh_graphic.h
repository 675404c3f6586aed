#pragma once
// An interface graphic that builds its own vertices (the engine's maskable graphic with a custom
// populate step). Marking the vertices dirty asks for a rebuild; the rebuild runs when the drawn
// mesh is read (PopulatedMesh), as the canvas would run it before drawing, and at most once per
// dirty mark. A change of the rectangle's size is noticed in the graphic's late update (there is
// no layout pass to tell it) and reported through OnRectTransformDimensionsChange.

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/vertex_helper.h"

namespace engine {

class MeshGraphic : public Graphic {
 public:
  // The vertices as the last rebuild left them, rebuilt first when they are dirty.
  const VertexHelper& PopulatedMesh();
  // How many rebuilds ran.
  int rebuildCount() const { return rebuilds_; }

  // The texture it is drawn with (an asset id); the interface's white texture by default.
  virtual std::string mainTexture() const { return kWhiteTexture; }
  static inline const std::string kWhiteTexture = "UI/WhiteTexture";

  void SetVerticesDirty() override {
    Graphic::SetVerticesDirty();
    dirty_ = true;
  }

  void LateUpdate() override;

 protected:
  // Fills the buffer; the default draws nothing.
  virtual void OnPopulateMesh(VertexHelper& vh) { vh.Clear(); }
  virtual void OnRectTransformDimensionsChange() {}

 private:
  VertexHelper mesh_;
  glm::vec2 lastSize_{-1.0f};
  bool dirty_ = true;
  int rebuilds_ = 0;
};

}  // namespace engine
