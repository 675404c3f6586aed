#pragma once
// Reads level files and the levels list file, and turns each level into a registered template
// that builds the level's objects whenever it is instantiated.
//
// A file that is not what it should be is refused as a whole with a LevelFileError naming the
// file and the place in it (the JSON path, such as "Stages[1].Objects[0]", or the key): text that
// is not JSON, a value of the wrong kind, a member no record knows, an object kind ("$type") that
// is not registered, a number that is not finite or out of its bounds (level_file_checks.h), a null
// stage, a level without an id, without stages or with too many, a list naming a level twice. Nothing is registered from a list unless every one of its levels reads.
//
// Object kinds are registered by the parts that define them (TypeRegistry::Register<Kind,
// StageObjectData>("Kind")) before the files are read; the registry is the serializer's, so a
// reset of it forgets them.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/levels/level_data.h"
#include "gameplay/levels/levels_list.h"

namespace engine {
class GameObject;
}

namespace zindle {

class LevelFileError : public std::runtime_error {
 public:
  LevelFileError(std::string file, std::string place, std::string detail);

  const std::string& File() const { return _file; }
  // Empty when the fault is not in one place (the text is not JSON, the file cannot be read).
  const std::string& Place() const { return _place; }
  const std::string& Detail() const { return _detail; }

 private:
  static std::string Compose(const std::string& file, const std::string& place, const std::string& detail);
  std::string _file;
  std::string _place;
  std::string _detail;
};

class LevelLoader {
 public:
  // The folder under which level templates are registered: "levels/<guid>".
  static constexpr const char* kTemplateFolder = "levels/";

  // fileName only names the text in errors.
  static LevelData ParseLevel(std::string_view text, const std::string& fileName);
  static LevelData LoadLevelFile(const std::filesystem::path& file);
  static LevelsListData ParseLevelsList(std::string_view text, const std::string& fileName);

  // Registers the template that builds the level (under kTemplateFolder + guid) and answers its
  // reference. LevelFileError when that path is taken; std::logic_error without a player.
  static LevelReference RegisterLevel(std::shared_ptr<const LevelData> level, const std::string& fileName = "");

  // Reads the list and every level it names, registers their templates and answers the list asset
  // (not registered; the caller decides its name and owner).
  static std::unique_ptr<LevelsList> LoadLevelsList(const std::filesystem::path& listFile);

  // What a level template's factory does: the Level on the root, one object per stage with its
  // Stage, points and bounding volume, and the stage's objects.
  static void BuildLevel(const LevelData& level, engine::GameObject& root);

  static std::string TemplatePathOf(const std::string& guid) { return kTemplateFolder + guid; }

 private:
  static std::string ReadText(const std::filesystem::path& file);
  static void Validate(const LevelData& level, const std::string& fileName);
};

}  // namespace zindle
