/*
 * Decides which graphics a root canvas draws, in what order, and whether canvas groups let the
 * pointer reach them. DrawnGraphics walks the hierarchy from the root, parents before children,
 * and numbers what it finds; depth looks a graphic up in that list. Nothing is cached, so each
 * depth query repeats the walk.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"

namespace engine {

Graphic::Graphic() {
  GameObject* go = GetGameObject();
  RectTransform::Ensure(go);
  if (go->GetComponent<CanvasRenderer>() == nullptr) go->AddComponent<CanvasRenderer>();
}

void Graphic::SetColor(const glm::vec4& color) {
  // Setting the same colour again leaves the dirty count alone.
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
CanvasRenderer* Graphic::canvasRenderer() const { return GetComponent<CanvasRenderer>(); }
Canvas* Graphic::canvas() const { return GetGameObject()->GetComponentInParent<Canvas>(true); }

int Graphic::depth() const {
  const Canvas* c = canvas();
  if (c == nullptr) return -1;
  for (const detail::DrawnGraphic& d : detail::DrawnGraphics(c->rootCanvas())) {
    if (d.graphic == this) return d.depth;
  }
  return -1;
}

bool Graphic::Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const {
  (void)screenPoint;
  (void)eventCamera;
  if (!IsActiveAndEnabled()) return false;
  bool ignoreParentGroups = false;
  for (const Transform* t = GetTransform(); t != nullptr;) {
    bool lastLevel = false;
    for (const Component* c : t->GetGameObject()->GetAllComponents()) {
      // A canvas that sorts by itself is a world of its own for the groups too.
      if (const auto* canvas = dynamic_cast<const Canvas*>(c); canvas != nullptr && canvas->overrideSorting()) {
        // Only flagged, not stopped at once, so groups on the canvas's own object are still
        // checked before the walk ends.
        lastLevel = true;
      }
      const auto* group = dynamic_cast<const CanvasGroup*>(c);
      // Once a group ignores its parents, groups met later are skipped, but that group's own
      // blocksRaycasts still counts because it is tested after the flag is set.
      if (group == nullptr || !group->Enabled() || ignoreParentGroups) continue;
      if (group->ignoreParentGroups()) ignoreParentGroups = true;
      if (!group->blocksRaycasts()) return false;
    }
    t = lastLevel ? nullptr : t->parent();
  }
  return true;
}

namespace detail {

namespace {

// Called for objects active in the hierarchy only.
void Visit(const GameObject* go, Canvas* owner, bool canvasesEnabled, int& depth, std::vector<DrawnGraphic>& out) {
  if (auto* canvas = go->GetComponent<Canvas>()) {
    owner = canvas;
    // Passed down by value, so a disabled canvas hides its whole subtree, nested enabled canvases
    // included, without affecting siblings.
    canvasesEnabled = canvasesEnabled && canvas->Enabled();
  }
  if (canvasesEnabled) {
    go->ForEachComponent<Graphic>([&](Graphic* g) {
      const CanvasRenderer* renderer = g->canvasRenderer();
      if (!g->Enabled() || (renderer != nullptr && renderer->cull())) return;
      // The counter is shared by the whole walk and advances only for drawn graphics: with A, a
      // culled B and then C, A gets 0 and C gets 1. Children of a culled graphic are still
      // visited.
      out.push_back(DrawnGraphic{g, depth++, owner});
    });
  }
  for (const Transform* child : go->GetTransform()->children()) {
    const GameObject* next = child->GetGameObject();
    if (next->activeUnderActiveParent()) Visit(next, owner, canvasesEnabled, depth, out);
  }
}

}  // namespace

std::vector<DrawnGraphic> DrawnGraphics(const Canvas* root) {
  std::vector<DrawnGraphic> out;
  // Active and enabled: its object is active in the hierarchy, as Visit wants.
  if (root == nullptr || !root->IsActiveAndEnabled() || !root->isRootCanvas()) return out;
  int depth = 0;
  Visit(root->GetGameObject(), const_cast<Canvas*>(root), true, depth, out);
  return out;
}

}  // namespace detail

}  // namespace engine
