/*
 * Registers what the equipment window needs and builds the window, its skin slots and the button
 * that opens it. RegisterEquipmentContent shapes the thumbnail meshes, makes sure the two skin
 * variables exist, and registers the templates, whose builders load those variables by name. The
 * selected-skin variable is the shared state: the slots, the tab pages, the selected-skin panel
 * and the buy button are given the same object and so stay in step without knowing of one another.
 * Objects whose behaviours need several references are switched off while these are filled in,
 * then on again.
 */
#include "content/equipment_content.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "content/game_content.h"
#include "content/skins_content.h"
#include "content/ui_build.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_definitions.h"
#include "economy/currency_display/currency_display.h"
#include "gameplay/skins/skin_definitions.h"
#include "gameplay/skins/skin_variables.h"
#include "interface/buttons/buy_button.h"
#include "interface/buttons/video_button_with_error_message.h"
#include "interface/canvas_mesh/canvas_mesh_renderer.h"
#include "interface/equipment/buy_selected_skin_button.h"
#include "interface/equipment/equipment_layout.h"
#include "interface/equipment/equipment_page_related_buttons.h"
#include "interface/equipment/equipment_window_controller.h"
#include "interface/equipment/skin_affordable_hints.h"
#include "interface/equipment/skin_slot_view.h"
#include "interface/equipment/skin_slot_views.h"
#include "interface/widgets/flexible_grid_layout.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/primitive_meshes.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/serialization/json.h"
#include "view/tab/tabs.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/close_window_button.h"
#include "view/windows/open_window_button.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Resources;

// BuildTab asks for the slot template under the same name that RegisterEquipmentContent registers
// it with.
constexpr const char* kSlotTemplate = "Equipment/SkinSlot";

// Loads the shared variable anew at each call, so a builder may run only once
// RegisterEquipmentContent has put it among the resources.
SkinDefinitionVariable* Selected() { return Resources::Load<SkinDefinitionVariable>(kSelectedSkinVariable); }

// Fills the skins' thumbnail meshes from the content file. A file that cannot be read or parsed
// stops the start with an exception, while a wrong entry costs just its own picture.
void ShapeThumbnailMeshes() {
  const std::string path = (std::filesystem::path(ContentDirectory()) / "skins" / "thumbnail_meshes.json").string();
  nlohmann::json file;
  // A missing file and malformed JSON end in the same handler, which adds the path to the message;
  // the parser alone would not name the file.
  try {
    const std::optional<std::string> text = engine::json::ReadFile(path);
    if (!text) throw std::runtime_error("cannot be read");
    file = engine::json::Parse(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error("[EquipmentContent] " + path + ": " + e.what());
  }
  const auto meshes = file.find("meshes");
  // The search also comes back empty when the top level of the file is not an object, so that case
  // is logged here too.
  if (meshes == file.end() || !meshes->is_object()) {
    engine::Log::Error("[EquipmentContent] " + path + ": no \"meshes\" object; the thumbnails stay empty");
    return;
  }
  for (const auto& [name, shape] : meshes->items()) {
    // The mesh is looked up and filled in place, not replaced, so a skin that already refers to it
    // gets the shape.
    engine::Mesh* mesh = Resources::Load<engine::Mesh>(name);
    // A shape that is not a string, such as a number, becomes an empty kind and is refused below,
    // where get<std::string>() would have thrown.
    const std::string kind = shape.is_string() ? shape.get<std::string>() : std::string();
    if (mesh == nullptr || (kind != "cube" && kind != "sphere")) {
      engine::Log::Error("[EquipmentContent] " + path + ": \"" + name + "\" is " +
                         (mesh == nullptr ? "not a skin mesh" : "not a cube or a sphere") + "; left as it is");
      continue;
    }
    if (kind == "cube") {
      engine::FillCubeMesh(*mesh);
    } else {
      engine::FillSphereMesh(*mesh);
    }
  }
}

// Adds a new group at each call without looking for one already there, so it is meant to be called
// once per object.
engine::CanvasGroup* GroupOn(GameObject* go) { return go->AddComponent<engine::CanvasGroup>(); }

// A named child with a RectTransform, placed at the offset from its parent and given the size.
GameObject* Child(const char* name, engine::Transform* parent, glm::vec2 offset, glm::vec2 size) {
  auto* go = GameObject::Create(name, parent);
  Place(RectTransform::Ensure(go), offset, size);
  return go;
}

// Builds a child "Price" of its own with the icon to the left of the text. The caller's object
// stays free to carry the canvas group or button that governs the whole.
CurrencyDisplay* PriceDisplay(engine::Transform* parent, glm::vec2 offset) {
  GameObject* go = Child("Price", parent, offset, glm::vec2(180.0f, 50.0f));
  auto* display = go->AddComponent<CurrencyDisplay>();
  display->TextField = MakeText("Text", go->GetTransform(), glm::vec2(20.0f, 0.0f), glm::vec2(130.0f, 50.0f));
  display->CurrencyImage = Child("Icon", go->GetTransform(), glm::vec2(-65.0f, 0.0f), glm::vec2(40.0f))->AddComponent<engine::Image>();
  return display;
}

// A mesh drawn inside the canvas, in a square of the given size. It takes no raycasts, so that it
// does not catch a press meant for the button it lies on.
CanvasMeshRenderer* Icon(engine::Transform* parent, glm::vec2 offset, float size) {
  GameObject* go = Child("Icon", parent, offset, glm::vec2(size));
  auto* icon = go->AddComponent<CanvasMeshRenderer>();
  icon->SetRaycastTarget(false);
  // A three-quarter view unless the skin asks for its own.
  icon->SetEulerRotation(glm::vec3(20.0f, 30.0f, 0.0f));
  return icon;
}

// One slot of a tab page. The root carries the image, the button and the slot view; each part that
// comes and goes is a child with its own small view and, the icon apart, its own canvas group. A
// new state is therefore added as another child and leaves the present ones alone.
void BuildSkinSlot(GameObject& root) {
  root.SetName("SkinSlot");
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(240.0f, 200.0f));
  root.AddComponent<engine::Image>();
  auto* slot = root.AddComponent<SkinSlotButtonView>();
  slot->SlotButton = root.AddComponent<engine::Button>();
  // The slot's button view and, further down, the selection and hint views share this one
  // variable, so a change of selection reaches them through the same object.
  slot->SelectedSkinVariable = Selected();
  engine::Transform* t = root.GetTransform();

  CanvasMeshRenderer* icon = Icon(t, glm::vec2(0.0f, 10.0f), 140.0f);
  icon->GetGameObject()->AddComponent<SkinIconView>()->IconDisplay = icon;

  GameObject* lock = Child("Lock", t, glm::vec2(80.0f, 70.0f), glm::vec2(50.0f));
  lock->AddComponent<engine::Image>()->SetRaycastTarget(false);
  lock->AddComponent<SkinLockOverlay>()->LockOverlay = GroupOn(lock);

  // Two levels: the group on "PriceView" fades or hides the icon and number together, while the
  // display inside fills them in.
  GameObject* price = Child("PriceView", t, glm::vec2(0.0f, -75.0f), glm::vec2(180.0f, 50.0f));
  auto* priceView = price->AddComponent<SkinUnlockPriceView>();
  priceView->PriceDisplayCanvasGroup = GroupOn(price);
  priceView->PriceDisplay = PriceDisplay(price->GetTransform(), glm::vec2(0.0f));

  GameObject* gift = Child("Gift", t, glm::vec2(-80.0f, 70.0f), glm::vec2(50.0f));
  gift->AddComponent<engine::Image>()->SetRaycastTarget(false);
  gift->AddComponent<SkinUnlockGiftView>()->GiftCanvasGroup = GroupOn(gift);

  GameObject* active = Child("Active", t, glm::vec2(0.0f), glm::vec2(240.0f, 200.0f));
  // The overlay has the full 240 by 200 of the slot, so with raycasts on it would cover the slot's
  // button. The selection overlay below is the same size and has them off for the same reason.
  active->AddComponent<engine::Image>()->SetRaycastTarget(false);
  active->AddComponent<SkinActiveHighlightView>()->Highlight = GroupOn(active);

  GameObject* selected = Child("Selected", t, glm::vec2(0.0f), glm::vec2(240.0f, 200.0f));
  selected->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* selection = selected->AddComponent<SkinSelectionHighlightView>();
  selection->Highlight = GroupOn(selected);
  selection->SelectedSkin = Selected();

  GameObject* hint = Child("AffordableHint", t, glm::vec2(90.0f, -70.0f), glm::vec2(40.0f));
  hint->AddComponent<engine::Image>()->SetRaycastTarget(false);
  auto* hintView = hint->AddComponent<SkinAffordableHintView>();
  hintView->Hint = GroupOn(hint);
  hintView->SelectedSkin = Selected();
}

// Builds one tab page: a skin list, a grid for the slots and the two paging buttons. TLayout is
// the page's behaviour and TList the asset type it loads, so a further skin kind needs just
// another pair of types, its own pool ID and a list name.
template <class TLayout, class TList>
TLayout* BuildTab(const char* name, engine::Transform* parent, const char* poolID, const char* listName) {
  GameObject* page = Child(name, parent, glm::vec2(0.0f, 170.0f), glm::vec2(800.0f, 700.0f));
  // Off until the fields below are set. The tabs object above it is off as well at this time, so
  // switching the page on at the end merely clears its own flag; it goes live with its parent.
  page->SetActive(false);
  auto* layout = page->AddComponent<TLayout>();
  layout->SkinList = Resources::Load<TList>(listName);
  layout->SlotTemplate = Resources::GetTemplate(kSlotTemplate);
  layout->PoolID = poolID;
  layout->SelectedSkin = Selected();
  GameObject* grid = Child("Grid", page->GetTransform(), glm::vec2(0.0f, 40.0f), glm::vec2(780.0f, 620.0f));
  auto* gridLayout = grid->AddComponent<FlexibleGridLayout>();
  // Three fixed columns, which with nine slots a page makes three rows.
  gridLayout->Parameters.fitType = FitType::FixedColumns;
  gridLayout->Parameters.columns = 3;
  gridLayout->Parameters.spacing = glm::vec2(10.0f);
  gridLayout->Parameters.expandToFitX = true;
  gridLayout->Parameters.expandToFitY = true;
  gridLayout->Parameters.padding = {10.0f, 10.0f, 10.0f, 10.0f};
  gridLayout->Parameters.childAlignment = TextAnchor::UpperCenter;
  // The layout keeps the grid's height for three rows whatever the page holds.
  layout->GridLayout = grid->GetTransform();
  // One variable serves both buttons: each MakeButton call points it at its own label, so the term
  // has to be set before the next call.
  engine::Text* label = nullptr;
  layout->ButtonPrevPage = MakeButton("PrevPage", page->GetTransform(), glm::vec2(-250.0f, -320.0f), label);
  LocalizeOn(label)->SetTerm("Equipment/PrevPage");
  layout->ButtonNextPage = MakeButton("NextPage", page->GetTransform(), glm::vec2(250.0f, -320.0f), label);
  LocalizeOn(label)->SetTerm("Equipment/NextPage");
  page->SetActive(true);
  return layout;
}

// Makes the button that brings up one tab. The name is used twice, as the object's name and as the
// end of the term: "BallsTab" is labelled by "Equipment/BallsTab", so renaming the button also
// needs a new term.
TabButton* TabButtonFor(const char* name, engine::Transform* parent, glm::vec2 at, BaseTabController* tab, int priority) {
  engine::Text* label = nullptr;
  engine::Button* button = MakeButton(name, parent, at, label);
  LocalizeOn(label)->SetTerm(std::string("Equipment/") + name);
  GameObject* go = button->GetGameObject();
  // MakeButton returns an object that is already on, so it is switched off before the TabButton is
  // added and comes back once the tab and priority are known.
  go->SetActive(false);
  auto* tabButton = go->AddComponent<TabButton>();
  tabButton->Tab = tab;
  tabButton->TabPriority = priority;
  go->SetActive(true);
  return tabButton;
}

// Builds the window from top to bottom: tabs, selected skin, buy button, gift button, close
// button. It loads currencies, skin lists and variables as it goes, so these must be registered
// before the window is first built.
void BuildEquipmentWindow(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, EquipmentWindowController::kWindowID);
  auto* window = root.AddComponent<EquipmentWindowController>();
  window->OverlayCurrencies = CurrencyDefinitionList{CurrencyDefinitions::GetDefinition<CurrencyDefinitionDouble>("coins")};

  GameObject* tabsObject = Child("Tabs", panel, glm::vec2(0.0f), glm::vec2(900.0f, 1200.0f));
  // Stays off until the group has its two pages and both tab buttons exist.
  tabsObject->SetActive(false);
  auto* group = tabsObject->AddComponent<TabGroup>();
  engine::Transform* tabs = tabsObject->GetTransform();
  // Both pages are built at the same spot and size, so they cover each other unless just one is
  // shown. Each has its own pool ID for its slots.
  auto* balls = BuildTab<EquipmentLayoutBalls, BallSkinDefinitions>("BallsPage", tabs, "equipmentBallSlots",
                                                                    BallSkinDefinitions::kAssetName);
  auto* characters = BuildTab<EquipmentLayoutCharacters, CharacterSkinDefinitions>(
      "CharactersPage", tabs, "equipmentCharacterSlots", CharacterSkinDefinitions::kAssetName);
  // Tabs are shown by their group alone.
  group->SetManualChildViewBehaviours(BaseParentViewBehaviour::ViewList{balls, characters});
  TabButtonFor("BallsTab", tabs, glm::vec2(-200.0f, 540.0f), balls, 1);
  TabButtonFor("CharactersTab", tabs, glm::vec2(200.0f, 540.0f), characters, 0);
  tabsObject->SetActive(true);

  // The selected skin: its icon, name and price, and the buy button.
  GameObject* selected = Child("SelectedSkin", panel, glm::vec2(0.0f, -330.0f), glm::vec2(800.0f, 160.0f));
  // The icon, name and star views below are made under this object, the same way a slot's views
  // are made under the slot.
  selected->AddComponent<SelectedSkinView>()->SelectedSkinVariable = Selected();
  CanvasMeshRenderer* icon = Icon(selected->GetTransform(), glm::vec2(-300.0f, 0.0f), 150.0f);
  icon->GetGameObject()->AddComponent<SkinIconView>()->IconDisplay = icon;
  auto* name = GameObject::Create("NameView", selected->GetTransform())->AddComponent<SkinNameView>();
  engine::Text* nameText = MakeText("Name", name->GetTransform(), glm::vec2(0.0f, 30.0f), glm::vec2(400.0f, 80.0f));
  name->NameDisplay._targetTextField = nameText;
  // The name is set through the localize component, so it is put on the very text field that the
  // display also holds.
  name->NameDisplay._targetLocalize = LocalizeOn(nameText);
  auto* stars = GameObject::Create("Stars", selected->GetTransform())->AddComponent<SkinQualityView>();
  for (int i = 0; i < 5; ++i) {
    // Five stars from left to right at x = -100, -50, 0, 50 and 100. They are added to the list in
    // that order, so index 0 is the leftmost.
    GameObject* star = Child("Star", stars->GetTransform(), glm::vec2(-100.0f + 50.0f * static_cast<float>(i), -40.0f), glm::vec2(40.0f));
    auto* image = star->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    stars->Stars.emplace_back(image);
  }

  engine::Text* label = nullptr;
  engine::Button* buyButton = MakeButton("BuyButton", panel, glm::vec2(-170.0f, -500.0f), label);
  LocalizeOn(label)->SetTerm("Equipment/Buy");
  GameObject* buyObject = buyButton->GetGameObject();
  // Off while two behaviours are added that depend on each other's set-up: the BuyButton gets its
  // button, group and price display, then BuySelectedSkinButton gets the BuyButton.
  buyObject->SetActive(false);
  auto* buy = buyObject->AddComponent<BuyButton>();
  buy->_button = buyButton;
  buy->_targetCanvasGroup = GroupOn(buyObject);
  // Sits 85 units below the middle of the button and, as its child, under the button's canvas
  // group, so button and price fade together.
  buy->_currencyDisplay = PriceDisplay(buyObject->GetTransform(), glm::vec2(0.0f, -85.0f));
  auto* buySelected = buyObject->AddComponent<BuySelectedSkinButton>();
  buySelected->SelectedSkin = Selected();
  buySelected->BuyButton = buy;
  buyObject->SetActive(true);

  // A pre-opened gift for a video while a gift skin is on the page.
  engine::Button* giftButton = MakeButton("GiftVideoButton", panel, glm::vec2(300.0f, -330.0f), label);
  LocalizeOn(label)->SetTerm("Equipment/Gift");
  GameObject* giftObject = giftButton->GetGameObject();
  giftObject->SetActive(false);
  auto* video = giftObject->AddComponent<VideoButtonWithErrorMessage>();
  video->UniqueLocationID = "EquipmentGift";
  video->_targetCanvasGroup = GroupOn(giftObject);
  auto* gift = giftObject->AddComponent<OpenRandomGiftButton>();
  gift->_videoButton = video;
  // This button follows the highlighted skin and not the selected one, so the two variables must
  // not be merged.
  gift->HighlightedSkin = Resources::Load<SkinDefinitionVariable>(kHighlightedSkinVariable);
  giftObject->SetActive(true);

  MakeButton("CloseButton", panel, glm::vec2(200.0f, -500.0f), label)->GetGameObject()->AddComponent<CloseWindowButton>();
  LocalizeOn(label)->SetTerm("Close");
  window->CloseWindowOnBackPress = true;
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

}  // namespace

// Run after the skins' assets, as the meshes to shape are found by name. The file is read first,
// so when it fails neither variables nor templates have been registered.
void RegisterEquipmentContent() {
  ShapeThumbnailMeshes();
  // A variable that is already registered is kept, so whoever has loaded it goes on sharing one
  // object with the window. The highlighted skin is treated alike.
  if (Resources::Load<SkinDefinitionVariable>(kSelectedSkinVariable) == nullptr) {
    Resources::RegisterAsset(kSelectedSkinVariable, std::make_unique<SkinDefinitionVariable>());
  }
  if (Resources::Load<SkinDefinitionVariable>(kHighlightedSkinVariable) == nullptr) {
    Resources::RegisterAsset(kHighlightedSkinVariable, std::make_unique<SkinDefinitionVariable>());
  }
  // Registering runs no builder. The slot template is asked for when the window is built, by which
  // time both are in place.
  Resources::RegisterTemplate(kSlotTemplate, BuildSkinSlot);
  Resources::RegisterTemplate("Windows/Equipment", BuildEquipmentWindow);
}

// Unlike the window, which is a template, the button is built straight onto the screen passed in
// and returned to the caller.
engine::Button* BuildEquipmentButton(engine::Transform* screen) {
  RectTransform* rect = RectTransform::Create(kEquipmentButtonName, screen);
  // At the left edge, clear of the aim area's middle where the finger lands.
  rect->SetAnchorMin(glm::vec2(0.0f, 0.5f));
  // Minimum and maximum anchor are the same point, so the button keeps its 160 by 120 size
  // whatever the screen's. With a centred pivot at x = 100 it covers 20 to 180 from the left edge.
  rect->SetAnchorMax(glm::vec2(0.0f, 0.5f));
  rect->SetSizeDelta(glm::vec2(160.0f, 120.0f));
  rect->SetAnchoredPosition(glm::vec2(100.0f, 0.0f));
  GameObject* go = rect->GetGameObject();
  // Off until the window ID and the badge are set, so that neither behaviour starts without its
  // reference.
  go->SetActive(false);
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  LocalizeOn(MakeText("Label", go->GetTransform(), glm::vec2(0.0f), glm::vec2(150.0f, 100.0f)))->SetTerm("Equipment/Open");
  go->AddComponent<OpenWindowButton>()->OrWindowID = EquipmentWindowController::kWindowID;
  // On while a skin is worth a look.
  engine::Image* badge = Child("Badge", go->GetTransform(), glm::vec2(60.0f, 50.0f), glm::vec2(40.0f))->AddComponent<engine::Image>();
  // The badge overlaps the button, and a press on it should still count for the button.
  badge->SetRaycastTarget(false);
  go->AddComponent<AnySkinAffordableHint>()->Badge = badge->GetGameObject();
  go->SetActive(true);
  return button;
}

}  // namespace zindle::content
