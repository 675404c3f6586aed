#pragma once
// Shared by the interface tests: a fresh player, screen and input, builders for canvases and
// widgets, and components that write down the pointer events they get.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui/ui.h"
#include "tests/platform/engine/engine_test_support.h"

namespace uitest {

using engine::Button;
using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Screen;

using Log = std::vector<std::string>;

// What a recorder heard: each event as "label:event", and the event data.
struct EventRecording {
  EventRecording(std::string label, Log* log) : label(std::move(label)), log(log) {}

  void Add(const char* what, const PointerEventData& d) {
    log->push_back(label + ":" + what);
    received.push_back(d);
  }

  std::string label;
  Log* log;
  std::vector<PointerEventData> received;
};

// Writes every pointer event it gets as "label:event".
class PointerRecorder : public engine::Behaviour,
                        public EventRecording,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  PointerRecorder(std::string label, Log* log) : EventRecording(std::move(label), log) {}

  void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
  void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
  void OnPointerDown(PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(PointerEventData& d) override { Add("up", d); }
  void OnPointerClick(PointerEventData& d) override { Add("click", d); }
  void OnInitializePotentialDrag(PointerEventData& d) override { Add("init", d); }
  void OnBeginDrag(PointerEventData& d) override { Add("begin", d); }
  void OnDrag(PointerEventData& d) override { Add("drag", d); }
  void OnEndDrag(PointerEventData& d) override { Add("end", d); }

};

// Takes only the drag events (like the aim area).
class DragRecorder : public engine::Behaviour,
                     public EventRecording,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  DragRecorder(std::string label, Log* log) : EventRecording(std::move(label), log) {}
  void OnInitializePotentialDrag(PointerEventData& d) override { Add("init", d); }
  void OnBeginDrag(PointerEventData& d) override { Add("begin", d); }
  void OnDrag(PointerEventData& d) override { Add("drag", d); }
  void OnEndDrag(PointerEventData& d) override { Add("end", d); }

};

class UiTest : public ::testing::Test {
 protected:
  enginetest::FreshDevice fresh;
  engine::Player player;

  void Frame(int frames = 1) { player.RunFrames(frames); }

  // An overlay canvas covering the 1080 x 1920 screen, with its raycaster.
  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<engine::GraphicRaycaster>();
    return canvas;
  }

  EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

  // A rectangle anchored at its parent's bottom-left corner, so that inside an overlay canvas its
  // anchored position is its bottom-left screen pixel.
  static RectTransform* Place(RectTransform* rt, glm::vec2 bottomLeft, glm::vec2 size) {
    rt->SetAnchorMin(glm::vec2(0.0f));
    rt->SetAnchorMax(glm::vec2(0.0f));
    rt->SetPivot(glm::vec2(0.0f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(bottomLeft);
    return rt;
  }

  static engine::Transform* Under(Canvas* canvas) { return canvas->GetTransform(); }

  Image* MakeImage(const std::string& name, engine::Transform* parent, glm::vec2 bottomLeft, glm::vec2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* image = go->AddComponent<Image>();
    Place(image->rectTransform(), bottomLeft, size);
    return image;
  }

  Button* MakeButton(const std::string& name, engine::Transform* parent, glm::vec2 bottomLeft, glm::vec2 size) {
    Image* image = MakeImage(name, parent, bottomLeft, size);
    return image->GetGameObject()->AddComponent<Button>();
  }

  // Counts the clicks of a button.
  static void CountClicks(Button* button, int* clicks) {
    button->onClick().Add(engine::Delegate<void()>(clicks, 1, [clicks] { ++*clicks; }));
  }

  void Tap(glm::vec2 at) {
    Input::PointerDown(at);
    Input::PointerUp(at);
    Frame();
  }
};

}  // namespace uitest
