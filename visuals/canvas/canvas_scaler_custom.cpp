/*
 * Works out how large the canvas may be drawn and where, then shares the result. Refresh needs a
 * camera and a canvas; it derives the two scales, the margins and the vertical shift, applies them
 * to the canvas, copies them into VisualContext and finally makes or removes the bars.
 * RenderBorder depends on the fields Refresh stored, so it has to run after a fit.
 */
#include "visuals/canvas/canvas_scaler_custom.h"

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "visuals/framework/object_extensions.h"
#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

CanvasScalerCustom* CanvasScalerCustom::Instance() { return VisualContext::Get().canvasScaler.Get(); }

void CanvasScalerCustom::Awake() { VisualContext::Get().canvasScaler = this; }

// The bars are game objects of their own, so removing just this component would leave them on
// screen without this call.
void CanvasScalerCustom::OnDestroy() {
  UpdateInEditorCore::OnDestroy();
  DestroyBars();
}

// The asset is looked up at each call, so one assigned later counts from the next Refresh. The
// reference points into the asset or defaults_; nothing is copied.
const CanvasScalerSettings& CanvasScalerCustom::Current() const {
  const CanvasScalerSettings* s = Settings.Get();
  return s != nullptr ? *s : defaults_;
}

void CanvasScalerCustom::Refresh() {
  engine::Camera* camera = _Camera.Get();
  if (camera == nullptr) {
    engine::Log::Warning("Camera object not setup");
    return;
  }
  engine::Canvas* canvas = _Canvas.Get();
  if (canvas == nullptr) {
    engine::Log::Warning("Canvas object not setup");
    return;
  }
  const CanvasScalerSettings& s = Current();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float usable = h - s.ShiftYBottom - s.ShiftYTop;
  // The tests are written as not greater than zero so that a NaN is turned away too. They come
  // before the first write, so the fields and the shared fit keep their earlier values.
  if (!(usable > 0.0f) || !(w > 0.0f) || !(s.RefrenceWidth > 0.0f) || !(s.RefrenceHeight > 0.0f)) {
    // Nothing sensible fits: a scale of zero or a division by it would follow.
    engine::Log::Warning("[CanvasScalerCustom] the screen less its strips leaves no area for the design size; "
                         "the canvas is left as it is");
    return;
  }
  _ScreenWidth = w;
  _ScreenHeight = h;
  // The orthographic size is half the view height: a screen 1920 pixels high gets 960.
  camera->SetOrthographicSize(h * 0.5f);

  _CanvasScaleX = w / s.RefrenceWidth;
  _CanvasScaleY = usable / s.RefrenceHeight;
  const float aspect = w / usable;
  if (aspect > s.MaximumAspectRatio) {
    // Too wide: the width is cut to the maximum times the usable height. With 2400 x 800, no
    // strips and a limit of 2.3, the aspect is 3 and the canvas is drawn 1840 pixels wide.
    _CanvasScaleX = s.MaximumAspectRatio / aspect * _CanvasScaleX;
  } else if (aspect < s.MinimumAspectRatio) {
    // Too narrow: the height is cut to the width over the minimum. With the default settings on
    // 1080 x 1920, both scales start at 2, the aspect is 0.5625, and scale Y drops to 0.75, which
    // draws 720 pixels high.
    _CanvasScaleY = (s.RefrenceWidth / s.RefrenceHeight) * _CanvasScaleX / s.MinimumAspectRatio;
  }
  const glm::vec3 scale(_CanvasScaleX, _CanvasScaleY, _CanvasScaleY);
  canvas->GetTransform()->SetLocalScale(scale);

  _DefaultOffsetY = (h - _CanvasScaleY * s.RefrenceHeight) * 0.5f;
  _DefaultOffsetX = (w - _CanvasScaleX * s.RefrenceWidth) * 0.5f;
  const float m = _DefaultOffsetY;
  if (m > 0.0f && m > s.ShiftYBottom && m > s.ShiftYTop) {
    _ShiftY = 0.0f;
  } else {
    // Each strip larger than the centred margin pushes the canvas away by the difference. With a
    // height of 1000, a bottom strip of 100 and the usable height filled, the margin is 50 and the
    // shift is +50, leaving 100 below and 0 above.
    _ShiftY = (m < s.ShiftYBottom ? s.ShiftYBottom - m : 0.0f) - (m < s.ShiftYTop ? s.ShiftYTop - m : 0.0f);
  }
  canvas->GetTransform()->SetLocalPosition({0.0f, _ShiftY, s.DefaultZ});

  VisualContext& context = VisualContext::Get();
  context.canvasScale = scale;
  context.canvasFit = CanvasFit{_CanvasScaleX, _CanvasScaleY, _DefaultOffsetX, _DefaultOffsetY, _ShiftY,
                                s.ShiftYTop, s.ShiftYBottom, w, h};

  if (s.BlackBorder) {
    RenderBorder();
  } else {
    DestroyBars();
  }
}

void CanvasScalerCustom::RenderBorder() {
  if (!(_CanvasScaleX > 0.0f) || !(_CanvasScaleY > 0.0f)) return;
  const CanvasScalerSettings& s = Current();
  const float width = _ScreenWidth / _CanvasScaleX;
  // The shift takes from the upper margin what it adds to the lower one. Dividing by the scale
  // turns pixels into design units, the units of the positions below.
  const float top = (_DefaultOffsetY - _ShiftY) / _CanvasScaleY;
  const float bottom = (_DefaultOffsetY + _ShiftY) / _CanvasScaleY;
  const float side = _DefaultOffsetX / _CanvasScaleX;
  Bar(m_Top, "~Top", {width, top}, {0.0f, top / 2.0f + s.RefrenceHeight / 2.0f, s.DefaultZ}, false);
  Bar(m_Bottom, "~Bottom", {width, bottom}, {0.0f, -(bottom / 2.0f + s.RefrenceHeight / 2.0f), s.DefaultZ}, false);
  Bar(m_Left, "~Left", {side, s.RefrenceHeight}, {-(side / 2.0f + s.RefrenceWidth / 2.0f), 0.0f, s.DefaultZ}, true);
  Bar(m_Right, "~Right", {side, s.RefrenceHeight}, {side / 2.0f + s.RefrenceWidth / 2.0f, 0.0f, s.DefaultZ}, true);
}

void CanvasScalerCustom::Bar(engine::Ref<engine::SpriteRenderer>& bar, const char* name, const glm::vec2& size,
                             const glm::vec3& position, bool sideBar) {
  // Top and bottom bars go by their height, side bars by their width.
  const float extent = sideBar ? size.x : size.y;
  // A bar without extent is removed and its reference emptied, so a later fit that needs it makes
  // a new one.
  if (extent == 0.0f) {
    if (engine::SpriteRenderer* r = bar.Get()) ObjectExtensions::DestroySave(r->GetGameObject());
    bar.Reset();
    return;
  }
  if (bar.Get() == nullptr) bar = CreateSprite(name);
  engine::Transform* t = bar->GetTransform();
  t->SetLocalScale({size.x, size.y, 1.0f});
  t->SetLocalPosition(position);
}

engine::SpriteRenderer* CanvasScalerCustom::CreateSprite(const std::string& name) {
  // Other scalers may have registered the same asset names already, hence the lookups before each
  // registration. m_Sprite then spares this scaler the lookups for its remaining bars.
  if (m_Sprite.empty()) {
    if (engine::Texture2D::Find(kBarTexture) == nullptr) {
      engine::Resources::RegisterAsset(kBarTexture, std::make_unique<engine::Texture2D>(1, 1));
    }
    if (engine::Sprite::Find(kBarSprite) == nullptr) {
      engine::Resources::RegisterAsset(kBarSprite,
                                       std::make_unique<engine::Sprite>(kBarTexture, engine::Rect{0, 0, 1, 1}));
    }
    m_Sprite = kBarSprite;
  }
  engine::GameObject* go = engine::GameObject::Create(name);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(m_Sprite);
  renderer->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  renderer->SetSortingOrder(kBarSortingOrder);
  go->GetTransform()->SetLocalPosition({0.0f, 0.0f, -Current().DefaultZ});
  go->GetTransform()->SetParent(GetTransform(), false);
  return renderer;
}

void CanvasScalerCustom::DestroyBars() {
  for (auto* bar : {&m_Top, &m_Bottom, &m_Left, &m_Right}) {
    if (engine::SpriteRenderer* r = bar->Get()) ObjectExtensions::DestroySave(r->GetGameObject());
    bar->Reset();
  }
}

}  // namespace zindle::visuals
