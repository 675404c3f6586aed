/*
 * Collects what a read left out, through pointers placed in its options, and words it for the log.
 */
#include "core/saving/read_faults.h"

namespace zindle {

namespace {

std::string Quoted(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) {
    if (!out.empty()) out += ", ";
    out += "'" + name + "'";
  }
  return out;
}

void Append(std::string& summary, const std::string& part) {
  if (!summary.empty()) summary += "; ";
  summary += part;
}

}  // namespace

void ReadFaults::Watch(engine::json::ReadOptions& options) {
  // The options keep pointers into this object, so it must stay in place until the read ends.
  options.unreadMembers = &unreadMembers;
  options.skippedTypeNames = &skippedTypeNames;
  options.unresolvedAssetIds = &unresolvedAssetIds;
}

// Empty without faults; 2 unread members and the id 'a' give "2 member(s) could not be read; asset
// id(s) 'a' gave no asset".
std::string ReadFaults::Summary() const {
  std::string summary;
  if (unreadMembers > 0) Append(summary, std::to_string(unreadMembers) + " member(s) could not be read");
  if (!skippedTypeNames.empty()) {
    Append(summary, "list element(s) of unknown type " + Quoted(skippedTypeNames) + " were dropped");
  }
  if (!unresolvedAssetIds.empty()) Append(summary, "asset id(s) " + Quoted(unresolvedAssetIds) + " gave no asset");
  return summary;
}

}  // namespace zindle
