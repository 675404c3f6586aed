/*
 * Builds in code the lasting objects of the pitch and the drag area of the play screen.
 * RegisterGameWorldAssets comes first, because both builders look its variables, materials and
 * templates up by name. The world and the screen hold no pointers to each other: the aim area and
 * the curve objects meet in the shared IsAiming, IsAimCancelPending and CurrentAim variables. From
 * there the evaluator's CurrentShotCurve links the curve to both the dots and the ball. Each
 * builder fills in a component's fields by hand, so a new field has to be wired here too.
 */
#include "content/game_world.h"

#include <memory>

#include "content/kicker_content.h"
#include "content/skins_content.h"
#include "content/ui_build.h"
#include "core/variables/variables.h"
#include "gameplay/aim/aim_input.h"
#include "gameplay/ball/ball_controller.h"
#include "gameplay/ball/ball_view.h"
#include "gameplay/collectables/coin_collector.h"
#include "gameplay/effects/flat_shadow.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/level_camera_controller.h"
#include "gameplay/shot/shot_curve_drawer.h"
#include "gameplay/shot/shot_curve_evaluator.h"
#include "gameplay/shot/shot_curve_variable.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/physics/physics.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::Resources;


}  // namespace

void RegisterGameWorldAssets() {
  // These live in the registry rather than in a component because their users have different
  // lifetimes: AimInput belongs to a screen, while the evaluator and the drawer stay across
  // screens.
  Resources::RegisterAsset("Variables/IsAiming", std::make_unique<BoolVariable>());
  Resources::RegisterAsset("Variables/IsAimCancelPending", std::make_unique<BoolVariable>());
  Resources::RegisterAsset("Variables/CurrentAim", std::make_unique<FloatVariable>());
  // Seconds after the kick before a shot that has not missed counts as scored.
  auto timeout = std::make_unique<FloatVariable>("ShotTimeout", 3.0f);
  Resources::RegisterAsset("Variables/ShotTimeout", std::move(timeout));
  Resources::RegisterAsset("Variables/CurrentShotCurve", std::make_unique<ShotCurveVariable>());

  // RegisterAsset takes ownership and returns a plain pointer, which the material below is built
  // on, so the shader has to be registered before its material. The cancel shader gets no material
  // of its own; the drawer receives both shaders beside the single dot material.
  auto* standard = Resources::RegisterAsset("Shaders/ShotDot", std::make_unique<engine::Shader>("ShotDot"));
  Resources::RegisterAsset("Shaders/ShotDotCancel", std::make_unique<engine::Shader>("ShotDotCancel"));
  Resources::RegisterAsset("Materials/ShotDot", std::make_unique<engine::Material>(standard));
  auto* shadow = Resources::RegisterAsset("Shaders/BlobShadow", std::make_unique<engine::Shader>("BlobShadow"));
  Resources::RegisterAsset("Materials/BlobShadow", std::make_unique<engine::Material>(shadow));
  // The builder adds no component, so a dot starts as a bare object; its material reaches the
  // drawer separately, as DotMaterial.
  Resources::RegisterTemplate("Gameplay/ShotDot", [](GameObject&) {});
  Resources::RegisterTemplate("Effects/Impact", [](GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
}

// A null level manager is allowed: the rig is still built, only not linked. Nothing here looks for
// an earlier world, so each call adds another root that survives scene loads.
void BuildGameWorld(LevelManager* levels) {
  auto* world = GameObject::Create("[Game]");
  // Kept inactive until the last statement, so the components added below it wake with their
  // fields already filled in.
  world->SetActive(false);
  // Marking the root is enough, since everything else here is created beneath it and shares its
  // lifetime.
  engine::DontDestroyOnLoad(world);
  engine::Transform* w = world->GetTransform();

  // The controller is handed the rig, not the camera. The camera is a child of the rig and follows
  // every move made to it.
  auto* rig = GameObject::Create("LevelCamera", w);
  auto* camera = GameObject::Create("GameCamera", rig->GetTransform());
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  auto* cameraController = rig->AddComponent<LevelCameraController>();
  cameraController->LevelCamera = rig->GetTransform();
  if (levels != nullptr) levels->LevelCamera = cameraController;

  auto* curve = GameObject::Create("ShotCurve", w);
  auto* evaluator = curve->AddComponent<ShotCurveEvaluator>();
  evaluator->CurrentStage = Var<StageVariable>("CurrentStage");
  evaluator->CurrentAim = Var<FloatVariable>("CurrentAim");
  // The same variable goes to the drawer and the ball controller below, so the dots and the kick
  // work from one curve. A different name in one of the three places would part them.
  evaluator->OutputShotCurve = Var<ShotCurveVariable>("CurrentShotCurve");
  evaluator->AmplitudeSide = 2.0f;
  auto* drawer = curve->AddComponent<ShotCurveDrawer>();
  drawer->DotPrefab = Resources::GetTemplate("Gameplay/ShotDot");
  drawer->DotMaterial = Resources::Load<engine::Material>("Materials/ShotDot");
  drawer->ShotCurve = Var<ShotCurveVariable>("CurrentShotCurve");
  drawer->IsAiming = Var<BoolVariable>("IsAiming");
  drawer->IsAimCancelPending = Var<BoolVariable>("IsAimCancelPending");
  drawer->IsShotInProgress = Var<BoolVariable>("IsShotInProgress");
  drawer->ShaderStandard = Resources::Load<engine::Shader>("Shaders/ShotDot");
  drawer->ShaderCancel = Resources::Load<engine::Shader>("Shaders/ShotDotCancel");

  auto* ball = GameObject::Create("Ball", w);
  auto* body = ball->AddComponent<engine::Rigidbody>();
  // While kinematic, the ball ignores forces and gravity, and the drag set next has no effect
  // until the body is made dynamic.
  body->SetIsKinematic(true);
  body->SetDrag(0.5f);
  // The ball is 0.6 across (radius 0.3). With discrete checks, a shot covering more than that in
  // one physics step could pass through a thin collider.
  body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
  // The skin view sits on the mesh, so a skin of another kind hides only the mesh.
  auto* mesh = GameObject::Create("Mesh", ball->GetTransform());
  auto* view = mesh->AddComponent<BallView>();
  view->MeshFilter = mesh->AddComponent<engine::MeshFilter>();
  view->MeshRenderer = mesh->AddComponent<engine::MeshRenderer>();
  // A sibling of the mesh, not its child, so hiding the mesh leaves the shadow visible.
  auto* shadowObject = GameObject::Create("Shadow", ball->GetTransform());
  auto* shadow = shadowObject->AddComponent<FlatShadow>();
  shadow->Renderer = shadowObject->AddComponent<engine::MeshRenderer>();
  shadow->Renderer->SetSharedMaterial(Resources::Load<engine::Material>("Materials/BlobShadow"));
  shadow->UpdateColor = true;
  shadow->ScaleTransform = shadowObject->GetTransform();
  view->ColorBleed = shadow;
  FollowActiveBallSkin(ball->GetTransform(), view);
  auto* controller = ball->AddComponent<BallController>();
  controller->_rigidbody = body;
  controller->_ballView = view;
  controller->IsShotInProgress = Var<BoolVariable>("IsShotInProgress");
  controller->ShotTimeout = Var<FloatVariable>("ShotTimeout");
  controller->CurrentShotCurve = Var<ShotCurveVariable>("CurrentShotCurve");
  controller->_currentStageIndex = Var<IntVariable>("CurrentStageIndex");
  controller->_currentStage = Var<StageVariable>("CurrentStage");
  controller->_impactParticles._prefab = Resources::GetTemplate("Effects/Impact");
  controller->_impactParticles._minCollisionVelocityToSpawnParticle = 2.0f;

  BuildKicker(w, camera->GetTransform());

  // The pitch under every level wears the world skin of the level's cycle.
  auto* pitch = GameObject::Create("Pitch", w);
  // The renderer shares the registered material instead of copying it, so a change made to that
  // asset shows on the pitch without touching this object.
  pitch->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Resources::Load<engine::Material>("Materials/World/Ground"));
  auto* lines = GameObject::Create("FieldLines", pitch->GetTransform());
  lines->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      Resources::Load<engine::Material>("Materials/World/FieldLines"));

  auto* coins = GameObject::Create("CoinCollector", w)->AddComponent<CoinCollector>();
  coins->UnclaimedCollectedCoins = Var<IntVariable>("CurrentUnclaimedCoins");
  coins->CurrentStage = Var<StageVariable>("CurrentStage");

  // Has to stay last: a component added after this would wake before its fields were set.
  world->SetActive(true);
}

// The cancel area is created after the aim area under the same parent, so it lies on top and gets
// the pointer first where the two overlap.
void BuildAimArea(engine::Transform* screen) {
  auto* area = GameObject::Create("AimArea", screen);
  auto* rect = Stretch(engine::RectTransform::Ensure(area));
  // Invisible, but it is what the finger hits.
  area->AddComponent<engine::Image>()->SetColor(glm::vec4(0.0f));
  auto* aim = area->AddComponent<AimInput>();
  aim->Bounds = rect;
  aim->IsAiming = Var<BoolVariable>("IsAiming");
  aim->IsAimCancelPending = Var<BoolVariable>("IsAimCancelPending");
  aim->CurrentAim = Var<FloatVariable>("CurrentAim");

  auto* cancelObject = GameObject::Create("CancelAim", screen);
  cancelObject->SetActive(false);
  auto* cancelRect = engine::RectTransform::Ensure(cancelObject);
  // Both anchors sit on the parent's top right corner. With a centred pivot, the 220 square placed
  // at -140 spans 250 to 30 units in from each edge, which leaves a margin of 30.
  cancelRect->SetAnchorMin(glm::vec2(1.0f));
  cancelRect->SetAnchorMax(glm::vec2(1.0f));
  cancelRect->SetSizeDelta(glm::vec2(220.0f));
  cancelRect->SetAnchoredPosition(glm::vec2(-140.0f, -140.0f));
  cancelObject->AddComponent<engine::Image>();
  auto* cancel = cancelObject->AddComponent<CancelAim>();
  cancel->CanvasGroup = cancelObject->AddComponent<engine::CanvasGroup>();
  auto* hover = GameObject::Create("Hovered", cancelObject->GetTransform());
  auto* hovered = hover->AddComponent<CanvasGroupFader>();
  // The fader needs its group before the next call, which hides the highlight at once instead of
  // fading it out on first show.
  hovered->CanvasGroup = hover->AddComponent<engine::CanvasGroup>();
  hovered->SetCanvasGroupActiveImmediately(false);
  cancel->HoveredState = hovered;
  // CancelAim is given only IsAiming; IsAimCancelPending is wired to AimInput above and to the
  // curve drawer.
  cancel->IsAiming = Var<BoolVariable>("IsAiming");
  cancelObject->SetActive(true);
}

}  // namespace zindle::content
