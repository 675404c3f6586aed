/*
 * Corrects single objects for the canvas fit that VisualContext holds. UsableFit hands out that
 * fit or null, and ScaleConstantRatio and ScaleImageFullscreen divide by its scales only when it
 * is usable, while ScaleCustomByCanvas asks ScreenSizeHelper once at start. The results are local
 * scales and positions, so screen pixels are first divided by the fit's scale.
 */
#include "visuals/canvas/canvas_companions.h"

#include "platform/engine/rendering/sprite.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "visuals/canvas/screen_size_helper.h"
#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

namespace {
// The fit to read, when there is one with a usable scale.
const CanvasFit* UsableFit() {
  const auto& fit = VisualContext::Get().canvasFit;
  // Written as not greater than zero so that NaN is rejected along with zero and negatives;
  // callers divide by both scales.
  if (!fit || !(fit->scaleX > 0.0f) || !(fit->scaleY > 0.0f)) return nullptr;
  return &*fit;
}
}  // namespace

void ScaleConstantRatio::Update() {
  if (!Enabled) {
    GetTransform()->SetLocalScale({1.0f, 1.0f, 0.0f});
    return;
  }
  // Before the first fit there is no scale to divide by.
  const CanvasFit* fit = UsableFit();
  if (fit == nullptr) return;
  const float sx = fit->scaleX;
  const float sy = fit->scaleY;
  // Shrinks the more stretched axis only: with sx 2 and sy 1, x becomes 0.5 and both axes end up
  // at 1.
  GetTransform()->SetLocalScale(sy < sx ? glm::vec3(sy / sx, 1.0f, 0.0f) : glm::vec3(1.0f, sx / sy, 0.0f));
}

void ScaleCustomByCanvas::Start() {
  if (!Enabled) return;
  engine::Transform* t = GetTransform();
  t->SetLocalScale(t->localScale() * ScreenSizeHelper::GetCanvasScale());
}

void ScaleImageFullscreen::Awake() {
  m_Image = GetComponent<engine::Image>();
  Refresh();
}

void ScaleImageFullscreen::Update() {
  if (AutoUpdate) Refresh();
}

void ScaleImageFullscreen::Refresh() {
  engine::Image* image = m_Image.Get();
  const CanvasFit* fit = UsableFit();
  if (image == nullptr || fit == nullptr) return;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float sx = fit->scaleX;
  const float sy = fit->scaleY;
  engine::RectTransform* rect = image->rectTransform();
  engine::Transform* t = GetTransform();
  const engine::Sprite* sprite = engine::Sprite::Find(image->sprite());
  if (sprite != nullptr && sprite->rect().width > 0.0f && sprite->rect().height > 0.0f) {
    // Its native size: the sprite's rectangle.
    const glm::vec2 size(sprite->rect().width, sprite->rect().height);
    if (rect != nullptr) rect->SetSizeDelta(size);
    const float usable = EnabledCanvasShift ? h - fit->shiftYBottom - fit->shiftYTop : h;
    // A screen width of 1080, a sprite 540 wide and sx 2 give 1, since 540 units times 2 fill the
    // width.
    t->SetLocalScale({w / size.x / sx, usable / size.y / sy, 1.0f});
  } else {
    if (rect != nullptr) rect->SetSizeDelta({w / sx, h / sy});
    t->SetLocalScale(glm::vec3(1.0f));
  }
  // With strips of 100 below and 40 above, shiftY 10 and sy 2, this is (50 - 10 - 20) / 2 = 10.
  const float y = EnabledCanvasShift ? (fit->shiftYBottom * 0.5f - fit->shiftY - fit->shiftYTop * 0.5f) / sy
                                     : -fit->shiftY / sy;
  t->SetLocalPosition({0.0f, y, 0.0f});
}

}  // namespace zindle::visuals
