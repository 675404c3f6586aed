/*
 * Registers the star material and the interface scaling settings, and builds the objects that show
 * motion or frame the screen. The stars and the frame load those assets by name, so registration
 * has to run first. Collectables need no asset: their movement is set up entirely through the
 * fields of one animator.
 */
#include "content/visuals_content.h"

#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/canvas.h"
#include "visuals/canvas/canvas_scaler_custom.h"
#include "visuals/motion/star_animation.h"
#include "visuals/transform/transform_animator_ultimate.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using visuals::TimeControler;
using visuals::TransformAnimatorUltimate;

constexpr const char* kStarShader = "Shaders/Star";
constexpr const char* kStarMaterial = "Materials/Star";
constexpr const char* kCanvasSettings = "Settings/CanvasScaler";
// The interface's layer, as the engine numbers it.
constexpr int kUiLayer = 5;

// A loop of the built-in sine ease: 0 to 1 and back, smoothly, every `seconds`.
void Wave(TimeControler& timing, float seconds) {
  timing.Duration = seconds;
  timing.EaseFunction = TimeControler::EaseFunctions::Sin;
}

}  // namespace

void RegisterVisualsAssets() {
  const engine::Shader* shader =
      engine::Resources::RegisterAsset(kStarShader, std::make_unique<engine::Shader>("Sprites/Star"));
  // The material keeps a pointer to the shader, so it is given the registered one, which the
  // resources own.
  engine::Resources::RegisterAsset(kStarMaterial, std::make_unique<engine::Material>(shader));
  // The design size of the interface: a phone held upright fills the screen; wider or narrower
  // screens are limited, and their margins covered.
  auto settings = std::make_unique<visuals::CanvasScalerSettings>();
  settings->RefrenceWidth = 1080.0f;
  settings->RefrenceHeight = 1920.0f;
  // The ratios are width over height. The design size gives 1080 / 1920 = 0.5625, inside the
  // limits; a 3:4 screen gives 0.75 and is limited.
  settings->MaximumAspectRatio = 0.7f;
  settings->MinimumAspectRatio = 0.4f;
  settings->BlackBorder = true;
  engine::Resources::RegisterAsset(kCanvasSettings, std::move(settings));
}

void AddCollectableMotion(GameObject& item, bool gift) {
  GameObject* model = GameObject::Create("Model", item.GetTransform());
  auto* animator = item.AddComponent<TransformAnimatorUltimate>();
  // The animator sits on the item but moves only the child, so the item's own transform stays free
  // for placing it. Whatever should move has to go under "Model".
  animator->Target = model->GetTransform();
  animator->Rotation = true;
  animator->RotationSettings.UseLocalSpace = true;
  if (gift) {
    // A wobble of eight degrees each way and a slow breath.
    animator->RotationSettings.AngleSettings = true;
    animator->RotationSettings.AngleRange = {-8.0f, 8.0f};
    // Rotation and scale both run on this timing, so they keep in step: the tilt and the size
    // reach their far ends together after 0.6 seconds and are back at 1.2.
    Wave(animator->GlobalTimeSettings, 1.2f);
    animator->Scale = true;
    animator->ScaleSettings.ScaleRange = {1.0f, 1.1f};
  } else {
    // A turn every two seconds while it bobs.
    animator->GlobalTimeSettings.Duration = 2.0f;
    // Linear keeps the turning speed even; the sine would swing the model back halfway through.
    animator->GlobalTimeSettings.EaseFunction = TimeControler::EaseFunctions::Linear;
    animator->Position = true;
    animator->PositionSettings.StartPosition = {0.0f, 0.1f};
    animator->PositionSettings.Range = {0.0f, 0.2f};
    // Gives the position its own timing in place of the global one. With one second against two,
    // the item bobs twice in each turn.
    animator->PositionSettings.AdvancedTiming = true;
    Wave(animator->PositionSettings.TimeSettings, 1.0f);
  }
}

void AddAfterLevelStars(engine::Transform* panel) {
  GameObject* row = GameObject::Create("Stars", panel);
  row->GetTransform()->SetLocalPosition({0.0f, 240.0f, 0.0f});
  auto* stars = row->AddComponent<visuals::StarAnimation>();
  stars->_StartDelay = 0.3f;
  engine::Material* material = engine::Resources::Load<engine::Material>(kStarMaterial);
  for (int i = 0; i < 3; ++i) {
    GameObject* star = GameObject::Create("Star", row->GetTransform());
    // Puts the stars at x = -150, 0 and 150, centred on the row.
    star->GetTransform()->SetLocalPosition({-150.0f + 150.0f * static_cast<float>(i), 0.0f, 0.0f});
    auto* renderer = star->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite("Star");
    renderer->SetSharedMaterial(material);
    // The list is filled from left to right, in the order the stars are created.
    stars->sprites.emplace_back(renderer);
  }
}

// The camera and the frame must share one layer: the camera's mask is 1 << 5 = 32, so it draws
// nothing from other layers.
void BuildInterfaceFrame(engine::Transform* parent) {
  GameObject* cameraObject = GameObject::Create("InterfaceCamera", parent);
  cameraObject->SetLayer(kUiLayer);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetCullingMask(1 << kUiLayer);
  // Cameras draw in order of depth, so this one comes after those with a depth below 10.
  camera->SetDepth(10.0f);

  GameObject* frame = GameObject::Create("InterfaceFrame", parent);
  frame->SetLayer(kUiLayer);
  auto* canvas = frame->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::WorldSpace);
  canvas->SetWorldCamera(camera);
  auto* scaler = frame->AddComponent<visuals::CanvasScalerCustom>();
  // The scaler is handed the same canvas and camera that were just tied together, so it adjusts
  // the pair that is actually drawn.
  scaler->_Canvas = canvas;
  scaler->_Camera = camera;
  scaler->Settings = engine::Resources::Load<visuals::CanvasScalerSettings>(kCanvasSettings);
}

}  // namespace zindle::content
