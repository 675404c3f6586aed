#pragma once
// Class-level state that must start fresh on every run (and in every test) registers here: a
// "clear" empties a static member, an "execute" runs a class-level set-up method. OnRuntimeLoad
// runs them all, before the first scene loads.

#include <functional>
#include <string>

namespace zindle {

class DomainReloadHandler {
 public:
  // Both return true so that a registration can initialise a namespace-scope constant:
  //   static const bool kReset = DomainReloadHandler::RegisterClearOnReload("X::_y", [] { ... });
  static bool RegisterClearOnReload(std::string name, std::function<void()> clear);
  static bool RegisterExecuteOnReload(std::string name, std::function<void()> method);

  // Clears every registered member (a failing clear is skipped), then runs every registered
  // method in registration order (a failing method ends the reset and reaches the caller).
  static void OnRuntimeLoad();

  static int ClearCount();
  static int ExecuteCount();
};

}  // namespace zindle
