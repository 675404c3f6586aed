#pragma once
// A reward definition kept as an asset that features name (the gift box, the duplicate
// reimbursement, a purchase reward), optionally replaced by a remote-configuration value.
//
// JSON (the asset's text and the remote value alike): {"content": <"$type"-tagged definition>}.
//
// The first Content read asks the remote configuration for RemoteOverrideID (when set). An answer
// that arrives during that read is used at once; otherwise the preset's own text is read, and an
// answer that comes later replaces the content for every later read.
//
// The own text is ours: a "$type" it names that no kind has, or a missing content, gives the
// default reward (50 "coins"), logged; text that is not JSON at all gives the same. A remote value
// is outside input and is taken whole or not at all: one that is not JSON, not an object with a
// known definition, drops a part it cannot read (an unknown kind in a bundle, a member of the
// wrong type), or pays a currency sum below zero or not finite is refused with a warning, and the
// content in use stays.

#include <memory>
#include <string>

#include "meta/rewards/a_zindle_reward_definition.h"
#include "platform/engine/object.h"

namespace zindle {

class RewardPreset : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  // The container's JSON, as the asset stores it.
  std::string JsonText;
  // The remote key whose value replaces the preset; empty for none.
  std::string RemoteOverrideID;

  // Never null: a preset that cannot be read gives the default reward.
  std::shared_ptr<AZindleRewardDefinition> Content();
  void SetContent(std::shared_ptr<AZindleRewardDefinition> content);
  // A new instance of the content (see AZindleRewardDefinition::CreateReward).
  std::shared_ptr<AZindleRewardInstance> CreateReward() { return Content()->CreateReward(); }

  // The engine's serialisation hooks: the text follows the container and the container the text.
  void OnBeforeSerialize();
  void OnAfterDeserialize();

  // Takes a remote value's text when it is sound; false (with a warning naming the preset) and
  // nothing changed otherwise.
  bool TryTakeRemoteText(const std::string& text);

 private:
  void RequestRemote();
  void ReadOwnText();

  std::shared_ptr<AZindleRewardDefinition> _content;
  bool _initialized = false;
  bool _remoteTaken = false;
};

// Whether a definition pays only sums of zero or more (every currency definition inside it, at any
// depth); `why` names the first that does not.
bool IsRewardDefinitionSound(const AZindleRewardDefinition& definition, std::string& why);

}  // namespace zindle
