#include "core/reload/domain_reload_handler.h"

#include <utility>
#include <vector>

namespace zindle {

namespace {
struct Entry {
  std::string name;
  std::function<void()> fn;
};

// Function-local so that registrations from other translation units' static initialisers find it
// constructed whatever the initialisation order.
std::vector<Entry>& Clears() {
  static std::vector<Entry> list;
  return list;
}
std::vector<Entry>& Executes() {
  static std::vector<Entry> list;
  return list;
}
}  // namespace

bool DomainReloadHandler::RegisterClearOnReload(std::string name, std::function<void()> clear) {
  if (clear) Clears().push_back({std::move(name), std::move(clear)});
  return true;
}

bool DomainReloadHandler::RegisterExecuteOnReload(std::string name, std::function<void()> method) {
  if (method) Executes().push_back({std::move(name), std::move(method)});
  return true;
}

void DomainReloadHandler::OnRuntimeLoad() {
  for (auto& e : Clears()) {
    try {
      e.fn();
    } catch (...) {
      // One member that cannot be cleared must not keep the others from a fresh start.
    }
  }
  // Copied: a method may register further state while it runs.
  const auto methods = Executes();
  for (auto& e : methods) e.fn();
}

int DomainReloadHandler::ClearCount() { return static_cast<int>(Clears().size()); }
int DomainReloadHandler::ExecuteCount() { return static_cast<int>(Executes().size()); }

}  // namespace zindle
