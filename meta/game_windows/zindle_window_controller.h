#pragma once
// Game windows that receive a context and never stay half-prepared: whatever fails while one is
// being prepared is logged and the window closes at once, without animation and without result,
// so its opener's closed callback runs with no result.
//
// ZindleWindowController<> is the untyped base; ZindleWindowController<TContext> checks the
// context's type and keeps it in Context() until the next preparation (pooled windows are
// reused). Contexts travel as std::any: pass a TContext* or a std::shared_ptr<TContext> (a
// shared one stays alive while the window keeps it), or, for engine objects, an engine::Object*.
// A context of any other type is an invalid cast and closes the window.

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "meta/game_windows/window_controller_extended.h"
#include "platform/engine/object.h"
#include "view/tree/view_cast_error.h"
#include "view/windows/base_window_controller.h"

namespace zindle {

template <class TContext = void>
class ZindleWindowController;

template <>
class ZindleWindowController<void> : public WindowControllerExtended {
 public:
  // Runs PrepareToOpenWindowImpl; a failure there is logged with the window's id and the
  // context's type, and the window asks to be closed at once.
  void PrepareToOpenWindow(const std::any& context) override;

  // The readable type of what a context holds ("none" for an empty one).
  static std::string ContextTypeName(const std::any& context);
  static std::string TypeName(const std::type_info& type);

 protected:
  virtual void PrepareToOpenWindowImpl(const std::any& context);
};

// Whether the context holds nothing, or a null pointer of a kind that could have held a T.
template <class T>
bool IsNullContext(const std::any& context) {
  if (!context.has_value()) return true;
  if (std::any_cast<std::nullptr_t>(&context) != nullptr) return true;
  if (auto* p = std::any_cast<T*>(&context)) return *p == nullptr;
  if (auto* p = std::any_cast<std::shared_ptr<T>>(&context)) return *p == nullptr;
  if (auto* p = std::any_cast<engine::Object*>(&context)) return *p == nullptr;
  if (auto* p = std::any_cast<engine::ScriptableObject*>(&context)) return *p == nullptr;
  return false;
}

template <class TContext>
class ZindleWindowController : public ZindleWindowController<void> {
 public:
  using ZindleWindowController<void>::PrepareToOpenWindow;

  // The context of the last preparation; none for a null context. An engine object reads empty
  // once it is destroyed.
  TContext* Context() const {
    if constexpr (std::is_base_of_v<engine::Object, TContext>) {
      return _context.Get();
    } else {
      return _context;
    }
  }

 protected:
  void PrepareToOpenWindowImpl(const std::any& context) override {
    TContext* typed = ContextAs<TContext>(context);
    if (typed == nullptr && !IsNullContext<TContext>(context)) {
      throw ViewCastError("[ZindleWindowController] PrepareToOpenWindowImpl() - The context of type '" +
                          ContextTypeName(context) + "' is not a " +
                          TypeName(typeid(TContext)));
    }
    // The holder keeps a shared context alive as long as the window keeps it.
    _contextHolder = typed != nullptr ? context : std::any();
    _context = typed;
    PrepareToOpenWindow(typed);
  }

  // A null context arrives as null; most windows then fail, which closes them.
  virtual void PrepareToOpenWindow(TContext* context) = 0;

 private:
  std::conditional_t<std::is_base_of_v<engine::Object, TContext>, engine::Ref<TContext>, TContext*> _context{};
  std::any _contextHolder;
};

}  // namespace zindle
