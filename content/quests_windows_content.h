#pragma once
// The quests interface of the game: the window "Quests" (template "Windows/Quests") with its row
// template "Quests/Row" and the cancel confirmation "Quests/CancelConfirmation", and on the play
// screen the quests button with its claimable badge, the feature badge that marks quests as new
// until the button is first pressed, and the completed-quest banner. Terms in
// terms/quests_window.json.

namespace engine {
class Transform;
}

namespace zindle::content {

inline constexpr const char* kQuestsAlertID = "quests";

// Part of RegisterGameContent.
void RegisterQuestsWindowTemplates();
// On the play screen: the quests button, its feature badge and the completed-quest banner.
void BuildQuestsHud(engine::Transform* screen);

}  // namespace zindle::content
