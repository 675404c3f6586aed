/*
 * Switches between task tabs through one class-wide signal. An activating tab announces itself,
 * the previously active one hears this, disconnects and drops its rows, and then the new tab
 * builds its own and starts listening. Initialize and Terminate bracket the button subscription.
 */
#include "interface/quests/a_tasks_tab.h"

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

namespace zindle {

namespace {

const bool kTasksTabResetRegistered =
    DomainReloadHandler::RegisterClearOnReload("ATasksTab::_activeTab", [] { ATasksTab::ResetClassState(); });

engine::Event<>::Handler TabClickHandler(ATasksTab* tab) {
  return engine::Event<>::Handler(tab, engine::SlotId{1}, [tab] { tab->Activate(); });
}

}  // namespace

ATasksTab::~ATasksTab() {
  // The signal and the static pointer outlive the tab, so both must let go of it here; another
  // tab's active status is left alone.
  SignalActiveTabChanged().DisconnectAll(this);
  if (_activeTab == this) _activeTab = nullptr;
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove(TabClickHandler(this));
}

// Created on first use, so it exists whichever static initialiser asks first.
engine::Signal<ATasksTab*>& ATasksTab::SignalActiveTabChanged() {
  static engine::Signal<ATasksTab*> signal;
  return signal;
}

void ATasksTab::ResetClassState() { _activeTab = nullptr; }

void ATasksTab::SetActiveTab(ATasksTab* tab) {
  _activeTab = tab;
  SignalActiveTabChanged().Emit(tab);
}

void ATasksTab::Initialize() {
  // Repeated calls with the same button do not subscribe twice.
  if (engine::Button* button = TabButton.Get(); button != nullptr && _subscribedButton.Get() != button) {
    button->onClick().Add(TabClickHandler(this));
    _subscribedButton = button;
  }
}

void ATasksTab::Terminate() {
  if (engine::Button* button = _subscribedButton.Get()) button->onClick().Remove(TabClickHandler(this));
  _subscribedButton.Reset();
}

void ATasksTab::Activate() {
  if (_isActivated) return;
  // Announced before this tab connects: going from A to B, A despawns its rows first and B does
  // not receive its own announcement.
  SetActiveTab(this);
  UpdateEntries(false);
  SignalActiveTabChanged().Connect(this, engine::SlotId{1}, [this](ATasksTab* tab) { OnActiveTabChanged(tab); });
  OnActivated();
  UpdateButtonState(true);
  _isActivated = true;
}

void ATasksTab::OnActiveTabChanged(ATasksTab* tab) {
  // A null tab is not this one either, so clearing the active tab also deactivates it.
  if (tab == this) return;
  SignalActiveTabChanged().Disconnect(this, engine::SlotId{1});
  Deactivate();
}

void ATasksTab::Deactivate() {
  if (!_isActivated) return;
  DespawnAllEntries();
  OnDeactivated();
  UpdateButtonState(false);
  _isActivated = false;
}

void ATasksTab::UpdateButtonState(bool active) {
  if (engine::GameObject* go = TabButtonActiveStateGO.Get()) go->SetActive(active);
}

}  // namespace zindle
