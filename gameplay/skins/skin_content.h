#pragma once
// Reads the skins from the game's content files and registers them as assets: the ball and the
// character skins with their lists, and the world skins with their groups and the switcher.
//
// Each file may first declare the meshes and materials its skins use:
//   "meshes": ["Meshes/Ball"],
//   "materials": [{"name": "Materials/Ball_Classic", "shader": "Shaders/Skin", "mainTexture": "...",
//                  "color": {"x": 1, "y": 1, "z": 1, "w": 1}}]
// (a shader not yet registered is made). A skin file then holds the list:
//   {"name": "BallSkinDefinitions", "default": "Ball_Classic", "skins": [{
//     "name": "Ball_Classic", "DisplayName": "Skins/Ball_Classic" (a term),
//     "UnlockType": "Purchase" | "UnlockedByDefault" | "Gift" | "Challenge",
//     "UnlockPrice": {"currency": "coins", "value": 250}, "Quality": "Q1Star" .. "Q5Star" | "Undefined",
//     "IsSecret": false, "OverrideThumbnailRotation": false, "ThumbnailRotationOverride": {"x", "y", "z"},
//     ball: "Mesh", "Materials": [...], "BleedColor": {...}; character: "HeadMesh", "BodyMesh", "Material"}]}
// and the world file:
//   {"skins": [{"name", "GroundTexture", "GroundTiling", "ObstaclesTexture", "FieldLinesTexture"}],
//    "groups": [{"name", "skins": [...]}],
//    "switcher": {"name", "ObstaclesMaterial", "GroundMaterial", "FieldLinesMaterial", "DefaultSkin"}}
//
// A file that cannot be read or is not a JSON object of that shape throws std::runtime_error
// naming the file. A value that does not read (a wrong kind, an unknown name, a negative or
// non-finite price, a tiling outside 1 .. 10000, a skin without a name or with a name used
// already, a default that is not among the skins) is logged and the built-in value is kept (the
// skin or entry is left out where it cannot stand, the first skin is the default).

#include <string>

#include "gameplay/skins/skin_definitions.h"
#include "gameplay/skins/world_skin_group.h"
#include "gameplay/skins/world_skin_switcher.h"

namespace zindle {

BallSkinDefinitions* LoadBallSkins(const std::string& path);
CharacterSkinDefinitions* LoadCharacterSkins(const std::string& path);
// The groups are registered under their names, the levels find them so.
WorldSkinSwitcher* LoadWorldSkins(const std::string& path);

}  // namespace zindle
