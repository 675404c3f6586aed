/*
 * Turns a folder of JSON files into registered currency assets in two passes. The first parses
 * each definition file, lets its "kind" pick the concrete class, registers the result and indexes
 * it by UniqueID; the second reads currencies.json and picks from that index, so the list follows
 * the order of its "available" array and not that of the files. Errors leave as exceptions that
 * carry a file path, and the list itself is registered only after each listed id has been found.
 */
#include "economy/currency/currency_content.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/engine/resources.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace zindle {

namespace {

// ReadFile can fail by throwing or by returning no text; both end as a runtime_error with the
// path, so callers handle one kind of failure.
std::string ReadText(const std::filesystem::path& path) {
  std::optional<std::string> text;
  try {
    text = engine::json::ReadFile(path);
  } catch (const std::exception& e) {
    throw std::runtime_error("[CurrencyContent] cannot read " + path.string() + ": " + e.what());
  }
  if (!text) throw std::runtime_error("[CurrencyContent] cannot read " + path.string());
  return std::move(*text);
}

template <class Def>
ABaseCurrencyDefinition* Register(const std::string& name, const engine::json::Json& members) {
  // The object is filled while still owned here, so a Populate that throws leaves nothing
  // registered. The pointer handed back does not own the asset.
  auto def = std::make_unique<Def>();
  engine::json::Populate(members, *def, engine::json::ReadOptions{});
  return engine::Resources::RegisterAsset(name, std::move(def));
}

}  // namespace

CurrencyDefinitions* LoadCurrencyDefinitions(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json" && entry.path().filename() != "currencies.json") files.push_back(entry.path());
  }
  // directory_iterator promises no order; sorting makes registration order, and the winner among
  // duplicate ids, repeatable.
  std::sort(files.begin(), files.end());
  std::map<std::string, ABaseCurrencyDefinition*> byId;
  for (const auto& file : files) {
    try {
      const engine::json::Json doc = engine::json::Parse(ReadText(file));
      const std::string kind = doc.at("kind").get<std::string>();
      const std::string name = doc.at("name").get<std::string>();
      const engine::json::Json& members = doc.at("definition");
      ABaseCurrencyDefinition* def = nullptr;
      if (kind == "CurrencyDefinitionDouble") {
        def = Register<CurrencyDefinitionDouble>(name, members);
      } else if (kind == "CurrencyDefinitionInt") {
        def = Register<CurrencyDefinitionInt>(name, members);
      } else {
        throw std::runtime_error("unknown kind '" + kind + "'");
      }
      // The key is UniqueID, not the asset name. When two files share an id, the later path
      // replaces the earlier one here.
      byId[def->UniqueID] = def;
    } catch (const std::exception& e) {
      throw std::runtime_error("[CurrencyContent] " + file.string() + ": " + e.what());
    }
  }
  const std::filesystem::path listFile = std::filesystem::path(folder) / "currencies.json";
  const engine::json::Json list = engine::json::Parse(ReadText(listFile));
  auto defs = std::make_unique<CurrencyDefinitions>();
  for (const auto& id : list.at("available")) {
    auto it = byId.find(id.get<std::string>());
    // A listed id without a file is fatal, while a file whose id is not listed is still registered
    // and just stays out of the list.
    if (it == byId.end()) throw std::runtime_error("[CurrencyContent] " + listFile.string() + ": no file for '" + id.get<std::string>() + "'");
    defs->_availableCurrencies.emplace_back(it->second);
  }
  return engine::Resources::RegisterAsset(list.at("name").get<std::string>(), std::move(defs));
}

}  // namespace zindle
