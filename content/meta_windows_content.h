#pragma once
// The windows of the meta game and their popups: the templates "Windows/Rate", "Windows/Settings",
// "Windows/Language", "Windows/Gift", "Windows/ClaimReward", "Windows/ForceUpdate" and
// "Windows/UnlockSkinOffer", the reward display templates the rewards manager hands out, the popup
// manager with the popups of popups/popups.json, and the
// languages of terms/languages.json (with the language the player chose last time).

#include <string>

namespace engine {
class Button;
}

namespace zindle {
class BaseWindowController;
class PopupManager;
}  // namespace zindle

namespace zindle::content {

// The languages the language window offers, in its order.
inline constexpr const char* kLanguages[] = {"English", "Spanish", "German"};

void RegisterMetaWindowTemplates();
// The popup manager asset, for the global data. A popups file that does not read throws
// std::runtime_error naming it.
PopupManager* RegisterPopupAssets();
// Loads the language tables and restores the language remembered in the preferences.
void LoadLanguages();

// What the built-in player does on the settings or language window: it reads what the window
// shows, flips the music (or takes the next language), reads it again and closes the window.
// Nothing for any other window.
struct MetaWindowChoice {
  engine::Button* change = nullptr;
  engine::Button* close = nullptr;
  // What the player changes, in words.
  std::string changed;
};
MetaWindowChoice ChooseOnMetaWindow(const BaseWindowController* window);
// One line on what the window shows: "settings: sound on, music on, effects on" or
// "language: English"; empty for any other window.
std::string DescribeMetaWindow(const BaseWindowController* window);

}  // namespace zindle::content
