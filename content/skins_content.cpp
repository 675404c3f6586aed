/*
 * Loads the skin lists and connects the skin managers to the views through shared variables. A
 * manager and its followers never refer to each other here: both load the same active-skin
 * variable by name. The assets therefore have to be registered before any manager or view is
 * built. Objects are switched off while their components are wired, so that these become active
 * with their fields already set.
 */
#include "content/skins_content.h"

#include <filesystem>
#include <memory>

#include "content/game_content.h"
#include "gameplay/ball/ball_view.h"
#include "gameplay/characters/character_view.h"
#include "gameplay/skins/ball_skins_manager.h"
#include "gameplay/skins/character_skins_manager.h"
#include "gameplay/skins/player_skin_view.h"
#include "gameplay/skins/runtime_world_skin_switcher.h"
#include "gameplay/skins/skin_content.h"
#include "gameplay/skins/skin_variables.h"
#include "gameplay/skins/skins_manager.h"
#include "meta/skins/wallet_skin_currency_check.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/resources.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::Resources;

std::string SkinsFile(const char* name) {
  return (std::filesystem::path(ContentDirectory()) / "skins" / name).string();
}

SkinDefinitionVariable* SkinVariable(const char* name) { return Resources::Load<SkinDefinitionVariable>(name); }

// The list type comes from the manager itself, so a manager cannot be paired with the other kind
// of skin list.
template <class TManager>
void BuildSkinsManager(const char* objectName, const char* listName, const char* variableName) {
  auto* go = GameObject::Create(objectName);
  go->SetActive(false);
  auto* manager = go->AddComponent<TManager>();
  manager->_skinDefinitions = Resources::Load<typename TManager::SkinListType>(listName);
  manager->_activeSkin = SkinVariable(variableName);
  go->SetActive(true);
}

// The follower goes on `on`, which need not be the object that carries the view. The earlier
// active state is put back rather than forced on, so an object that was inactive stays inactive.
void FollowActiveSkin(engine::Transform* on, ASkinViewBase* view, const char* variableName) {
  GameObject* go = on->GetGameObject();
  const bool wasActive = go->activeSelf();
  go->SetActive(false);
  auto* follower = go->AddComponent<PlayerSkinView>();
  follower->SkinView = view;
  follower->_activeSkin = SkinVariable(variableName);
  go->SetActive(wasActive);
}

}  // namespace

void RegisterSkinAssets() {
  LoadBallSkins(SkinsFile("balls.json"));
  LoadCharacterSkins(SkinsFile("characters.json"));
  LoadWorldSkins(SkinsFile("world.json"));
  // Both variables start without a skin assigned here; they exist so that the lookups by name find
  // one shared object each.
  Resources::RegisterAsset(kActiveBallSkinVariable, std::make_unique<SkinDefinitionVariable>());
  Resources::RegisterAsset(kActiveCharacterSkinVariable, std::make_unique<SkinDefinitionVariable>());
}

void BuildSkinManagers(engine::Transform* managers) {
  // Set on the class, not on an instance, and before either manager is switched on.
  SkinsManager::SetCurrencyCheck(std::make_shared<WalletSkinCurrencyCheck>());
  BuildSkinsManager<BallSkinsManager>("BallSkinsManager", BallSkinDefinitions::kAssetName, kActiveBallSkinVariable);
  BuildSkinsManager<CharacterSkinsManager>("CharacterSkinsManager", CharacterSkinDefinitions::kAssetName,
                                           kActiveCharacterSkinVariable);

  auto* go = GameObject::Create("WorldSkinSwitcher", managers);
  go->SetActive(false);
  auto* switcher = go->AddComponent<RuntimeWorldSkinSwitcher>();
  switcher->RegInGlobalManager = true;
  // Registered globally, yet left where it was created, under `managers`.
  switcher->MoveUnderGlobalManager = false;
  switcher->_worldSkinSwitcherAssetRef = "WorldSkinSwitcher";
  go->SetActive(true);
}

void FollowActiveBallSkin(engine::Transform* on, BallView* view) { FollowActiveSkin(on, view, kActiveBallSkinVariable); }

CharacterView* BuildCharacterSkinView(engine::Transform* parent) {
  auto* character = GameObject::Create("Character", parent);
  // Held inactive until the renderers, the animator and the head are all in place, so the view
  // does not start half built.
  character->SetActive(false);
  auto* view = character->AddComponent<CharacterView>();
  view->BodyMeshRenderer = character->AddComponent<engine::SkinnedMeshRenderer>();
  view->_animator = character->AddComponent<engine::Animator>();
  auto* head = GameObject::Create("Head", character->GetTransform());
  view->HeadMeshFilter = head->AddComponent<engine::MeshFilter>();
  view->HeadMeshRenderer = head->AddComponent<engine::MeshRenderer>();
  character->SetActive(true);
  // The follower sits on the parent, so it is the parent that is briefly switched off here, with
  // the character beneath it.
  FollowActiveSkin(parent, view, kActiveCharacterSkinVariable);
  return view;
}

}  // namespace zindle::content
