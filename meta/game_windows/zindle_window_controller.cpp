/*
 * Runs a window's preparation inside a catch-all, so that a throw from the base preparation or
 * from the typed override ends as one logged error and an immediate close instead of reaching the
 * caller. The two type-name helpers turn the type held by the std::any into readable text for that
 * error.
 */
#include "meta/game_windows/zindle_window_controller.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "platform/engine/log.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_detail.h"

namespace zindle {

std::string ZindleWindowController<void>::TypeName(const std::type_info& type) {
  int status = 0;
  // With a null output buffer the demangler allocates the text with malloc, so the holder must
  // release it with free, not delete. When demangling fails the raw type name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ZindleWindowController<void>::ContextTypeName(const std::any& context) {
  return context.has_value() ? TypeName(context.type()) : "none";
}

void ZindleWindowController<void>::PrepareToOpenWindow(const std::any& context) {
  std::string reason;
  try {
    WindowControllerExtended::PrepareToOpenWindow(context);
    PrepareToOpenWindowImpl(context);
    return;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "an exception of unknown type";
  }
  // Said while the record still names the window: the close below may recycle it.
  const WindowDetailPtr record = GetOpenedWindowDetail();
  const std::string id =
      record != nullptr && record->WindowDefinition ? "'" + record->WindowDefinition->ID + "'" : "(unknown)";
  engine::Log::Error("[ZindleWindowController] PrepareToOpenWindow() - Window " + id +
                     " failed to prepare with a context of type '" + ContextTypeName(context) +
                     "' and closes at once: " + reason);
  CloseWindowImmediately();
}

void ZindleWindowController<void>::PrepareToOpenWindowImpl(const std::any& context) { (void)context; }

}  // namespace zindle
