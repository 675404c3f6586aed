/*
 * Turns JSON text into checked level records, and records into templates that build the level's
 * objects when instantiated. LoadLevelsList drives the whole path: it reads the list, reads each
 * level through ParseLevel, then registers them all in a second pass. The registered factory keeps
 * its record alive and hands it to BuildLevel. Failures in reading or checking a file come out as
 * LevelFileError, whichever layer found them.
 */
#include "gameplay/levels/level_loader.h"

#include <map>
#include <system_error>
#include <utility>

#include "gameplay/levels/level.h"
#include "gameplay/levels/level_file_checks.h"
#include "gameplay/levels/stage.h"
#include "platform/serialization/json.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/physics/collider.h"

namespace zindle {

// The base is initialised before the members, so Compose reads the three strings while they are
// still whole; the moves come after.
LevelFileError::LevelFileError(std::string file, std::string place, std::string detail)
    : std::runtime_error(Compose(file, place, detail)),
      _file(std::move(file)),
      _place(std::move(place)),
      _detail(std::move(detail)) {}

std::string LevelFileError::Compose(const std::string& file, const std::string& place, const std::string& detail) {
  std::string text = "[LevelLoader] " + file + ": " + detail;
  if (!place.empty()) text += " (at " + place + ")";
  return text;
}

namespace {

// Level files are authored data: anything the records do not describe is a mistake, and an
// unknown object kind must not be dropped silently.
engine::json::ReadOptions StrictOptions() {
  engine::json::ReadOptions options;
  options.skipUnknownTypesInLists = false;
  options.errorOnUnknownMember = true;
  return options;
}

// `check` sees the document before it is read into the record.
template <class Record, class Check>
Record ReadRecord(std::string_view text, const std::string& fileName, Check check) {
  Record record;
  try {
    const engine::json::Json document = engine::json::Parse(text);
    // Must run before Populate, while a null is still visible in the document.
    check(document);
    engine::json::Populate(document, record, StrictOptions());
  } catch (const engine::json::JsonError& e) {
    throw LevelFileError(fileName, e.Path(), e.Detail());
  } catch (const std::exception& e) {
    throw LevelFileError(fileName, "", e.what());
  }
  return record;
}

engine::Ref<engine::Transform> MakePoint(engine::GameObject& stage, const char* name, const TransformData& pose) {
  // The point is a child of the stage's object and its pose is set locally, so moving or scaling
  // the stage carries it along.
  engine::GameObject* point = engine::GameObject::Create(name, stage.GetTransform());
  pose.ApplyTo(*point->GetTransform());
  return engine::Ref<engine::Transform>(point->GetTransform());
}

}  // namespace

LevelData LevelLoader::ParseLevel(std::string_view text, const std::string& fileName) {
  LevelData level = ReadRecord<LevelData>(text, fileName, [](const engine::json::Json& document) {
    level_file_checks::RequireNoNullEntries(document, "Stages");
  });
  // Runs outside ReadRecord's try block, so its LevelFileError keeps its place instead of being
  // wrapped again with an empty one.
  Validate(level, fileName);
  return level;
}

LevelsListData LevelLoader::ParseLevelsList(std::string_view text, const std::string& fileName) {
  LevelsListData list = ReadRecord<LevelsListData>(text, fileName, [](const engine::json::Json&) {});
  if (list.levels.empty()) throw LevelFileError(fileName, "levels", "the levels list is empty");
  for (std::size_t i = 0; i < list.levels.size(); ++i) {
    if (list.levels[i].empty()) {
      throw LevelFileError(fileName, "levels[" + std::to_string(i) + "]", "a level file name is empty");
    }
  }
  return list;
}

void LevelLoader::Validate(const LevelData& level, const std::string& fileName) {
  // The id keys both the template path and the shuffle, so a level cannot do without one.
  if (level.guid.empty()) throw LevelFileError(fileName, "guid", "a level needs its asset id");
  if (level.Stages.empty()) throw LevelFileError(fileName, "Stages", "a level needs at least one stage");
  if (level.Stages.size() > level_file_checks::kMaxStages) {
    throw LevelFileError(fileName, "Stages",
                         "a level may hold at most " + std::to_string(level_file_checks::kMaxStages) + " stages, not " +
                             std::to_string(level.Stages.size()));
  }
}

std::string LevelLoader::ReadText(const std::filesystem::path& file) {
  std::optional<std::string> text;
  try {
    text = engine::json::ReadFile(file);
  } catch (const std::exception& e) {
    throw LevelFileError(file.string(), "", e.what());
  }
  if (!text) throw LevelFileError(file.string(), "", "no such file");
  return std::move(*text);
}

LevelData LevelLoader::LoadLevelFile(const std::filesystem::path& file) {
  return ParseLevel(ReadText(file), file.string());
}

LevelReference LevelLoader::RegisterLevel(std::shared_ptr<const LevelData> level, const std::string& fileName) {
  // A null record is a caller's mistake rather than a bad file, hence the different exception
  // type.
  if (level == nullptr) throw std::invalid_argument("[LevelLoader] RegisterLevel() - Level is null");
  const std::string path = TemplatePathOf(level->guid);
  if (engine::Resources::GetTemplate(path) != nullptr) {
    throw LevelFileError(fileName, "guid", "a level with the id '" + level->guid + "' is already registered");
  }
  // Capturing the shared pointer by value keeps the record alive for as long as the factory
  // exists; each instantiation reads the same constant record.
  engine::Resources::RegisterTemplate(path, [level](engine::GameObject& root) { BuildLevel(*level, root); });
  return LevelReference{level->guid, path};
}

std::unique_ptr<LevelsList> LevelLoader::LoadLevelsList(const std::filesystem::path& listFile) {
  const std::string listName = listFile.string();
  const LevelsListData list = ParseLevelsList(ReadText(listFile), listName);
  const std::filesystem::path folder = listFile.parent_path();

  // Everything is read and checked before anything is registered.
  std::vector<std::shared_ptr<const LevelData>> levels;
  std::vector<std::string> files;
  std::map<std::string, std::size_t> positionOfId;
  for (std::size_t i = 0; i < list.levels.size(); ++i) {
    // An entry is taken relative to the list's folder: a.json listed in data/list.json is read
    // from data/a.json.
    const std::filesystem::path file = folder / list.levels[i];
    auto level = std::make_shared<const LevelData>(LoadLevelFile(file));
    // emplace leaves an existing entry alone, so seen points at the first use of the id. If
    // levels[0] and levels[4] share one, the error is placed at levels[4] and names levels[0].
    const auto [seen, fresh] = positionOfId.emplace(level->guid, i);
    if (!fresh) {
      throw LevelFileError(listName, "levels[" + std::to_string(i) + "]",
                           "the level id '" + level->guid + "' is also the id of levels[" +
                               std::to_string(seen->second) + "]");
    }
    // RegisterLevel makes the same test, but there it would fail with earlier levels of this list
    // already registered.
    if (engine::Resources::GetTemplate(TemplatePathOf(level->guid)) != nullptr) {
      throw LevelFileError(file.string(), "guid", "a level with the id '" + level->guid + "' is already registered");
    }
    levels.push_back(std::move(level));
    files.push_back(file.string());
  }

  std::vector<LevelReference> items;
  items.reserve(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) items.push_back(RegisterLevel(levels[i], files[i]));
  return std::make_unique<LevelsList>(std::move(items));
}

void LevelLoader::BuildLevel(const LevelData& data, engine::GameObject& root) {
  if (!data.name.empty()) root.SetName(data.name);
  Level* level = root.AddComponent<Level>();
  level->IsBonusLevel = data.IsBonusLevel;
  if (!data.WorldSkins.empty()) {
    // A missing skin group is only logged: the level is still built, with WorldSkins left as the
    // component had it.
    if (auto* skins = engine::Resources::Load<WorldSkinGroup>(data.WorldSkins)) {
      level->WorldSkins = skins;
    } else {
      engine::Log::Warning("[LevelLoader] Level '" + data.guid + "': no world-skin group '" + data.WorldSkins +
                           "'; the level keeps the current skin");
    }
  }

  for (std::size_t i = 0; i < data.Stages.size(); ++i) {
    const StageData& s = data.Stages[i];
    // Unnamed stages are numbered from 1, so the entry at index 0 becomes "Stage 1".
    engine::GameObject* object =
        engine::GameObject::Create(s.name.empty() ? "Stage " + std::to_string(i + 1) : s.name, root.GetTransform());
    s.transform.ApplyTo(*object->GetTransform());

    // The volume sits on the stage's own object, so its set-up skips it; a trigger, so nothing
    // bounces off it.
    auto* volume = object->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetCenter(s.BoundingVolume.center);
    volume->SetSize(s.BoundingVolume.size);

    Stage* stage = object->AddComponent<Stage>();
    stage->_boundingVolume = volume;
    stage->CameraPosition = MakePoint(*object, "CameraPosition", s.CameraPosition);
    stage->BallOrigin = MakePoint(*object, "BallOrigin", s.BallOrigin);
    stage->PlayerCharacterOrigin = MakePoint(*object, "PlayerCharacterOrigin", s.PlayerCharacterOrigin);
    stage->LeftTarget = MakePoint(*object, "LeftTarget", s.LeftTarget);
    stage->RightTarget = MakePoint(*object, "RightTarget", s.RightTarget);
    stage->ExpectedShotAim = s.ExpectedShotAim;
    stage->ShotHeight = s.ShotHeight;

    // Made after the stage's points and shot values are set, so a kind's Build can read them
    // through the context.
    StageBuildContext context{level, stage, object->GetTransform()};
    for (const auto& placed : s.Objects) {
      // Records read from a file were checked for null entries, but RegisterLevel also takes
      // records made in code.
      if (placed != nullptr) placed->Build(context);
    }
    // Stages are added in file order, each once its objects exist; while those are being built,
    // the current stage is not yet in this list.
    level->Stages.emplace_back(stage);
  }
}

}  // namespace zindle
