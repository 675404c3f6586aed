#pragma once
// The game's editor data: the scenes the phone build would carry (boot, loader, managers, the
// main screen), the window templates and the definition assets, built in code from the JSON
// files beside this one.
//
// Boot order: scene "Boot" holds the game's loader, which opens "Loader" (the progress display),
// loads the scene list of scenes/scene_list.json ("Managers": the game root and its managers),
// then changes to screen "Main".

#include <string>

namespace zindle::content {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kLoaderScene = "Loader";
inline constexpr const char* kManagersScene = "Managers";
inline constexpr const char* kMainScreen = "Main";

// The content folder: ZINDLE_CONTENT_DIR when set in the environment, else the one built in.
std::string ContentDirectory();

// Registers every scene, template and asset of the game. Run once per run, after the reload
// reset (which clears the registries) and before the boot scene is loaded. A content file that
// cannot be read throws std::runtime_error naming the file.
void RegisterGameContent();
// Hands the lower layers the content's files they read, unless the program chose others: the
// storage settings and the remote values. Part of RegisterGameContent.
void HandContentPaths();

}  // namespace zindle::content
