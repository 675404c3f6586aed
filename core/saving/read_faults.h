#pragma once
// What a read of a save text left out although it ended well: members whose read failed and kept
// their defaults, list elements of a type this build does not know, asset ids that gave no asset.
// A storage that meets any of them copies its file aside before a save can replace it.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/serialization/serializer.h"

namespace zindle {

struct ReadFaults {
  std::size_t unreadMembers = 0;
  std::vector<std::string> skippedTypeNames;
  std::vector<std::string> unresolvedAssetIds;

  // Makes the read with these options report here.
  void Watch(engine::json::ReadOptions& options);

  bool Any() const { return unreadMembers > 0 || !skippedTypeNames.empty() || !unresolvedAssetIds.empty(); }

  // One line for the log: "1 member(s) could not be read; list element(s) of unknown type 'r_x' were dropped".
  std::string Summary() const;
};

}  // namespace zindle
