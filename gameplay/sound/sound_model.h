/*
 * Spells the mixer's group names as compile-time C strings, so a mistyped identifier fails to
 * compile where a mistyped literal would only go wrong at run time. The constants need no object
 * and no start-up code, so static initialisers can read them too.
 */
#pragma once
// The names of the mixer's sound groups that the game's code plays. The mixer defines a group of
// each name. Note UI_Button_Click, whose group is "Button_Click".

namespace zindle {

// The text is what a caller hands on, so it has to match the mixer's group name exactly. Renaming
// a constant touches C++ code only; changing its text asks for a different group.
struct SoundModel {
  // The value cannot be worked out from the identifier: here the prefix is dropped, while
  // UI_Impact_Small keeps it in both.
  static constexpr const char* UI_Button_Click = "Button_Click";
  static constexpr const char* Ball_Hit = "Ball_Hit";
  static constexpr const char* Ball_Player_Hit = "Ball_Player_Hit";
  static constexpr const char* Ball_Kick = "Ball_Kick";
  static constexpr const char* Impact_Default = "Impact_Default";
  static constexpr const char* Cross_Bar_Hit = "Cross_Bar_Hit";
  static constexpr const char* Goal_Standard = "Goal_Standard";
  static constexpr const char* Goal_Final = "Goal_Final";
  static constexpr const char* Miss = "Miss";
  static constexpr const char* Level_Start = "Level_Start";
  static constexpr const char* Coin_Collect = "Coin_Collect";
  static constexpr const char* Reward_Claim = "Reward_Claim";
  static constexpr const char* Bubble_Pop = "Bubble_Pop";
  static constexpr const char* Camera_Whoosh = "Camera_Whoosh";
  static constexpr const char* Explosion = "Explosion";
  static constexpr const char* Cheers = "Cheers";
  static constexpr const char* Currency_Chunk_Impact = "Currency_Chunk_Impact";
  static constexpr const char* Box_Open_Windup = "Box_Open_Windup";
  static constexpr const char* Box_Open_Pop = "Box_Open_Pop";
  static constexpr const char* Reward_Show = "Reward_Show";
  static constexpr const char* Unlock_Character = "Unlock_Character";
  static constexpr const char* Upgrade_Collect = "Upgrade_Collect";
  static constexpr const char* UI_Impact_Small = "UI_Impact_Small";
  static constexpr const char* UI_Impact_Bigger = "UI_Impact_Bigger";
  static constexpr const char* Locked_Character = "Locked_Character";
};

}  // namespace zindle
