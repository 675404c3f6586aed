/*
 * Runs a shopping visit as a small state machine spread over many frames. Frame starts a visit
 * from Idle and then calls Act once every kLookFrames frames; Act reads the window afresh and
 * makes the next move towards _target: tab, page, slot, buy button. The purchase itself is learnt
 * from EventSkinShopAction, which moves the step to Closing. The visit ends, back at Idle, when
 * Act finds the window gone.
 */
#include "content/play/equipment_player.h"

#include <algorithm>
#include <typeindex>
#include <vector>

#include <fmt/format.h>

#include "content/equipment_content.h"
#include "content/play/saved_balance.h"
#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_skin_shop_action.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skins_manager.h"
#include "interface/equipment/buy_selected_skin_button.h"
#include "interface/equipment/equipment_layout.h"
#include "interface/equipment/equipment_window_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/screen_manager.h"
#include "view/tab/tabs.h"
#include "view/windows/close_window_button.h"
#include "view/windows/window_manager.h"

namespace zindle::content {

namespace {

constexpr int kEquipmentSlot = 40;
// Frames to read the window, or see what a tap did, before the next tap.
constexpr int kLookFrames = 12;
// A visit that has not ended by then is given up (the window is closed).
constexpr int kVisitFrameLimit = 1200;

// Taps the middle of the component's rectangle, taken as the average of two opposite corners:
// (100, 200) and (300, 260) give (200, 230). Without a component or a rectangle nothing is
// pressed.
void TapRect(const engine::Component* on) {
  const auto* rect = on != nullptr ? on->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) return;
  const auto corners = rect->GetWorldCorners();
  const glm::vec2 at = engine::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
  engine::Input::PointerDown(at);
  engine::Input::PointerUp(at);
}

bool ShownNow(const engine::Component* c) { return c != nullptr && c->GetGameObject()->activeInHierarchy(); }

// Looks among ball and character skins together; on success the choice is left in the skin
// argument.
bool BestAffordable(SkinDefinition*& skin) {
  return SkinsManager::TryGetBestAffordableSkin({typeid(BallSkinDefinition), typeid(CharacterSkinDefinition)}, skin);
}

WindowDetailPtr EquipmentWindow() {
  WindowManager* windows = ZindleGame::WindowMgr();
  return windows != nullptr ? windows->GetOpenedWindow(std::string(EquipmentWindowController::kWindowID)) : nullptr;
}

std::string KindOf(const SkinDefinition* skin) { return skin != nullptr ? std::string(skin->SkinTypeIDForAnalytics()) : "?"; }

}  // namespace

EquipmentPlayer::~EquipmentPlayer() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  // The stored pointer is compared with the current bus before use, because the game may have
  // replaced or disposed of the one registered on.
  if (bus == nullptr || bus != _bus || bus->IsDisposed()) return;
  bus->Unregister(EventHandler<EventSkinShopAction>(this, engine::SlotId{kEquipmentSlot}, [](EventSkinShopAction&) {}));
}

void EquipmentPlayer::Subscribe() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (bus == nullptr || bus->IsDisposed() || bus == _bus) return;
  _bus = bus;
  bus->Register(EventHandler<EventSkinShopAction>(this, engine::SlotId{kEquipmentSlot},
                                                  [this](EventSkinShopAction& e) { OnSkinShopAction(e); }));
}

void EquipmentPlayer::OnSkinShopAction(EventSkinShopAction& e) {
  // The purchase type is told apart by address, not by value. Events outside a visit are ignored,
  // so the count covers purchases made during visits.
  if (_step == Step::Idle || &e.PurchaseType != &SkinPurchaseType::PurchaseForCoins || e.Skin == nullptr) return;
  ++_purchases;
  _print(fmt::format("equipment: bought {} skin \"{}\" for {} coins, coins left {}; {}", KindOf(e.Skin), e.Skin->Name(),
                     e.CoinsSpent, CoinsHeld(), SkinsManager::IsActiveSkin(e.Skin) ? "wearing it" : "not worn"));
  // Makes the next look close the window instead of tapping towards the skin again.
  _step = Step::Closing;
}

std::string EquipmentPlayer::EquippedSkinsLine() {
  const SkinDefinition* ball = SkinsManager::GetActiveSkin<BallSkinDefinition>();
  const SkinDefinition* character = SkinsManager::GetActiveSkin<CharacterSkinDefinition>();
  return fmt::format("equipped: ball \"{}\", character \"{}\"", ball != nullptr ? ball->Name() : "none",
                     character != nullptr ? character->Name() : "none");
}

bool EquipmentPlayer::Frame(int levelsCompleted, bool pitchIdle) {
  Subscribe();
  if (_step == Step::Idle) {
    SkinDefinition* skin = nullptr;
    // The skin search runs last, after the cheap tests. With _lastVisitAt at 0 and three levels
    // between visits, the first visit can start once three levels are completed.
    if (!pitchIdle || levelsCompleted - _lastVisitAt < kLevelsBetweenVisits || !BestAffordable(skin)) return false;
    ScreenManager* screens = ZindleGame::ScreenMgr();
    const BaseScreenController* screen = screens != nullptr ? screens->ActiveSceneController() : nullptr;
    engine::Button* open = nullptr;
    if (screen != nullptr) {
      for (engine::Button* b : screen->GetComponentsInChildren<engine::Button>()) {
        if (b->GetGameObject()->Name() == kEquipmentButtonName) open = b;
      }
    }
    // Set before the button is known to exist, so a screen without it is not searched again on the
    // next frame but after another three levels.
    _lastVisitAt = levelsCompleted;
    if (open == nullptr) return false;
    _target = skin;
    _print(fmt::format("equipment: after level {} the player opens the window for {} skin \"{}\" ({} coins, {} held)",
                       levelsCompleted, KindOf(skin), skin->Name(), skin->UnlockPrice.Value, CoinsHeld()));
    TapRect(open);
    _step = Step::Opening;
    _framesSinceTap = 0;
    _visitFrames = 0;
    return true;
  }
  // The step test keeps the message from being printed again on each later frame while the window
  // is closing.
  if (++_visitFrames > kVisitFrameLimit && _step != Step::Closing) {
    _print("equipment: the visit took too long; the player closes the window");
    _step = Step::Closing;
  }
  if (++_framesSinceTap < kLookFrames) return true;
  _framesSinceTap = 0;
  Act();
  // Act may just have returned to Idle; false then frees the pitch in this same frame.
  return _step != Step::Idle;
}

void EquipmentPlayer::Act() {
  WindowDetailPtr window = EquipmentWindow();
  // While Opening, a missing window is tolerated for 120 frames. Looks come every 12 frames, so
  // the visit is dropped at the look on frame 132. In any other step a missing window ends the
  // visit at once.
  if (!window) {
    // Never opened, or closed: the visit is over.
    if (_step != Step::Opening || _visitFrames > kLookFrames * 10) _step = Step::Idle;
    return;
  }
  // A window in any other state is left for a later look, with the step unchanged.
  if (window->State() != WindowDetail::WindowState::Opened) return;
  BaseWindowController* controller = window->WindowController();
  if (_step == Step::Opening) _step = Step::Choosing;
  SkinDefinition* target = _target.Get();
  // The null test must precede GetSkinData, as the target may no longer exist. An owned target
  // ends the shopping even if no purchase event was seen.
  if (_step == Step::Closing || target == nullptr || SkinsManager::GetSkinData(target).IsOwned()) {
    for (CloseWindowButton* close : controller->GetComponentsInChildren<CloseWindowButton>()) TapRect(close);
    // Staying in Closing makes later looks tap the close buttons again until the window is gone.
    _step = Step::Closing;
    return;
  }
  // The tab of the target's kind, shown.
  for (TabButton* tab : controller->GetComponentsInChildren<TabButton>()) {
    auto* layout = dynamic_cast<EquipmentLayout<>*>(tab->Tab.Get());
    if (layout == nullptr) continue;
    // Compares two yes-or-no answers: a ball skin needs the ball layout, and any other skin needs
    // a layout that is not the ball one.
    const bool ofKind = (dynamic_cast<EquipmentLayoutBalls*>(layout) != nullptr) == (dynamic_cast<BallSkinDefinition*>(target) != nullptr);
    if (!ofKind) continue;
    if (!layout->IsVisible()) {
      // One move per look: the tab needs time to appear, so slots are read at a later look.
      TapRect(tab);
      return;
    }
    for (const engine::Ref<SkinSlotView>& ref : layout->SpawnedSlots()) {
      auto* slot = dynamic_cast<SkinSlotButtonView*>(ref.Get());
      if (slot == nullptr || slot->LinkedSkin() != target) continue;
      // The buy button acts on the selection, so the target has to be selected first and is bought
      // at a later look.
      if (layout->SelectedSkin.Get() != nullptr && layout->SelectedSkin->Value() != target) {
        TapRect(slot);
        return;
      }
      for (BuySelectedSkinButton* buy : controller->GetComponentsInChildren<BuySelectedSkinButton>()) {
        if (buy->BuyButton.Get() != nullptr && ShownNow(buy->BuyButton->Button())) TapRect(buy->BuyButton->Button());
      }
      // Buying does not stop Act from coming through here again: if the skin is still not owned 12
      // frames later, the buy button is tapped once more.
      _step = Step::Buying;
      return;
    }
    // Not on this page: page towards it.
    const std::vector<SkinDefinition*> skins = layout->Skins();
    // Position in the layout's full list; a skin that is not in it gets the list's size, past
    // every real position.
    const auto at = [&skins](const SkinDefinition* skin) { return std::find(skins.begin(), skins.end(), skin) - skins.begin(); };
    const auto& items = layout->SpawnedSlots();
    // The target is not among the shown slots, so comparing with the first one is enough: target 7
    // with first slot 0 pages forward, with first slot 12 back. An empty page also goes forward.
    const bool after = items.empty() || items.front().Get() == nullptr || at(target) > at(items.front()->LinkedSkin());
    engine::Button* paging = after ? layout->ButtonNextPage.Get() : layout->ButtonPrevPage.Get();
    if (paging != nullptr && paging->interactable()) {
      TapRect(paging);
    } else {
      // No way to page towards the target, so the visit is given up.
      _step = Step::Closing;
    }
    return;
  }
  // Reached when no tab holds a layout of the target's kind.
  _step = Step::Closing;
}

}  // namespace zindle::content
