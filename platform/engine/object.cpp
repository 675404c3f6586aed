/*
 * Gives each object its own id and life token, which destruction or unloading flips to dead, and
 * runs an asset's load and unload hooks at most once.
 */
#include "platform/engine/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_next_id{1};
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)), id_(g_next_id.fetch_add(1)), token_(std::make_shared<LifeToken>()) {}

Object::~Object() { token_->alive = false; }

const std::shared_ptr<LifeToken>& detail::ImmortalToken() {
  static const std::shared_ptr<LifeToken> token = std::make_shared<LifeToken>();
  return token;
}

ScriptableObject::~ScriptableObject() = default;

void ScriptableObject::Load() {
  if (loaded_ || unloaded_) return;
  loaded_ = true;
  Awake();
  OnEnable();
}

void ScriptableObject::Unload() {
  if (unloaded_) return;
  // Set before the hooks run, so one that calls Unload again returns.
  unloaded_ = true;
  if (loaded_) {
    OnDisable();
    OnDestroy();
  }
  MarkDead();
}

}  // namespace engine
