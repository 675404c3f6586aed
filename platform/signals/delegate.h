#pragma once
// A callable that knows who it is. Handlers are unsubscribed by equality, so a delegate carries an
// identity beside its code:
//   - a member function bound to an object: equal when it is the same object and the same member;
//   - a free function (or a lambda without captures): equal when it is the same function;
//   - any other callable made with an explicit owner and slot number: equal when both match.
// Member and free forms never allocate; a callable up to kInlineSize bytes is kept inline, larger
// ones go to the heap.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

// The number an owner gives each of its callable subscriptions, so that it can remove them later.
using SlotId = std::uint64_t;

namespace detail {
// The address that names an object whatever base pointer it is reached through, so that an owner
// passed as Derived* and as Base* compares equal.
template <class T>
const void* IdentityOf(const T* p) noexcept {
  if (p == nullptr) return nullptr;
  if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(p);
  } else {
    return static_cast<const void*>(p);
  }
}
inline const void* IdentityOf(const void* p) noexcept { return p; }
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  static constexpr std::size_t kInlineSize = 3 * sizeof(void*);

  Delegate() noexcept = default;
  Delegate(std::nullptr_t) noexcept {}

  // Free function.
  Delegate(R (*fn)(Args...)) noexcept {
    if (fn == nullptr) return;
    kind_ = Kind::Free;
    target_ = nullptr;
    std::memcpy(id_, &fn, sizeof(fn));
    invoke_ = &InvokeFree;
  }

  // A lambda without captures counts as the free function it converts to.
  template <class F>
    requires(std::is_convertible_v<F, R (*)(Args...)> &&
             !std::is_same_v<std::decay_t<F>, R (*)(Args...)> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
  Delegate(F f) noexcept : Delegate(static_cast<R (*)(Args...)>(f)) {}

  // Member function bound to an object. The object may be given through a derived pointer; the
  // identity is the member's own class part of it, so both spellings compare equal.
  template <class Obj, class C, class M>
    requires(std::is_member_function_pointer_v<M C::*> && std::is_base_of_v<C, std::remove_const_t<Obj>> &&
             std::is_invocable_r_v<R, M C::*, Obj*, Args...>)
  Delegate(Obj* obj, M C::*method) noexcept {
    if (obj == nullptr || method == nullptr) return;
    using CQ = std::conditional_t<std::is_const_v<Obj>, const C, C>;
    CQ* part = obj;
    static_assert(sizeof(method) <= sizeof(id_), "member pointer does not fit");
    kind_ = Kind::Member;
    key_ = static_cast<const void*>(part);
    tag_ = &typeid(C);
    target_ = detail::IdentityOf(obj);
    std::memcpy(id_, &method, sizeof(method));
    invoke_ = &InvokeMember<CQ, M C::*>;
  }

  // A callable with an explicit identity: the owner's address and a slot number it chooses.
  template <class Owner, class F>
    requires(std::is_invocable_r_v<R, std::decay_t<F>&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate>)
  Delegate(const Owner* owner, SlotId slot, F&& f) {
    using Fn = std::decay_t<F>;
    kind_ = Kind::Functor;
    key_ = detail::IdentityOf(owner);
    target_ = key_;
    std::memcpy(id_, &slot, sizeof(slot));
    if constexpr (FitsInline<Fn>()) {
      ::new (static_cast<void*>(buf_)) Fn(std::forward<F>(f));
      invoke_ = &InvokeInline<Fn>;
      if constexpr (!std::is_trivially_copyable_v<Fn> || !std::is_trivially_destructible_v<Fn>) {
        manage_ = &ManageInline<Fn>;
      }
    } else {
      Fn* heap = new Fn(std::forward<F>(f));
      std::memcpy(buf_, &heap, sizeof(heap));
      invoke_ = &InvokeHeap<Fn>;
      manage_ = &ManageHeap<Fn>;
    }
  }

  // Member function fixed at compile time: one direct call, no member-pointer decoding. Compares
  // equal to Delegate(obj, Method).
  template <auto Method, class Obj>
  static Delegate Bind(Obj* obj) noexcept {
    Delegate d(obj, Method);
    if (d.kind_ == Kind::Member) {
      using C = typename MemberClass<decltype(Method)>::type;
      using CQ = std::conditional_t<std::is_const_v<Obj>, const C, C>;
      d.invoke_ = &InvokeBound<CQ, Method>;
    }
    return d;
  }

  // The identity of a callable subscription, without any code: used to find and remove one.
  template <class Owner>
  static Delegate Key(const Owner* owner, SlotId slot) noexcept {
    Delegate d;
    d.kind_ = Kind::Functor;
    d.key_ = detail::IdentityOf(owner);
    d.target_ = d.key_;
    std::memcpy(d.id_, &slot, sizeof(slot));
    return d;
  }

  Delegate(const Delegate& other) { CopyFrom(other); }
  Delegate(Delegate&& other) noexcept { MoveFrom(other); }
  Delegate& operator=(const Delegate& other) {
    if (this != &other) {
      Delegate tmp(other);
      Reset();
      MoveFrom(tmp);
    }
    return *this;
  }
  Delegate& operator=(Delegate&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  ~Delegate() { Reset(); }

  // Calls the target; an empty delegate throws std::bad_function_call.
  R operator()(Args... args) const {
    if (invoke_ == nullptr) throw std::bad_function_call();
    return invoke_(*this, std::forward<Args>(args)...);
  }

  explicit operator bool() const noexcept { return invoke_ != nullptr; }

  // The object the delegate belongs to (the bound object or the owner), by its full-object address;
  // null for a free function.
  const void* Target() const noexcept { return target_; }
  bool IsMember() const noexcept { return kind_ == Kind::Member; }
  bool IsFree() const noexcept { return kind_ == Kind::Free; }
  bool IsKeyed() const noexcept { return kind_ == Kind::Functor; }

  friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
      case Kind::Empty:
        return true;
      case Kind::Free:
        return std::memcmp(a.id_, b.id_, sizeof(a.id_)) == 0;
      case Kind::Member:
        return a.key_ == b.key_ && (a.tag_ == b.tag_ || *a.tag_ == *b.tag_) &&
               std::memcmp(a.id_, b.id_, sizeof(a.id_)) == 0;
      case Kind::Functor:
        return a.key_ == b.key_ && std::memcmp(a.id_, b.id_, sizeof(SlotId)) == 0;
    }
    return false;
  }
  friend bool operator==(const Delegate& a, std::nullptr_t) noexcept { return a.kind_ == Kind::Empty; }

 private:
  enum class Kind : std::uint8_t { Empty, Free, Member, Functor };
  enum class Op : std::uint8_t { Copy, Move, Destroy };
  using Invoker = R (*)(const Delegate&, Args&&...);
  using Manager = void (*)(Op, Delegate& self, const Delegate* other);

  template <class P>
  struct MemberClass;
  template <class M, class C>
  struct MemberClass<M C::*> {
    using type = C;
  };

  template <class Fn>
  static constexpr bool FitsInline() {
    return sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<Fn>;
  }

  static R InvokeFree(const Delegate& d, Args&&... args) {
    R (*fn)(Args...);
    std::memcpy(&fn, d.id_, sizeof(fn));
    return fn(std::forward<Args>(args)...);
  }

  template <class CQ, class P>
  static R InvokeMember(const Delegate& d, Args&&... args) {
    P method;
    std::memcpy(&method, d.id_, sizeof(method));
    CQ* obj = static_cast<CQ*>(const_cast<void*>(d.key_));
    return std::invoke(method, obj, std::forward<Args>(args)...);
  }

  template <class CQ, auto Method>
  static R InvokeBound(const Delegate& d, Args&&... args) {
    CQ* obj = static_cast<CQ*>(const_cast<void*>(d.key_));
    return std::invoke(Method, obj, std::forward<Args>(args)...);
  }

  // Callables are called as non-const, as a std::function would, so mutable lambdas work.
  template <class Fn>
  static R InvokeInline(const Delegate& d, Args&&... args) {
    Fn& f = *std::launder(reinterpret_cast<Fn*>(const_cast<unsigned char*>(d.buf_)));
    return std::invoke(f, std::forward<Args>(args)...);
  }

  template <class Fn>
  static R InvokeHeap(const Delegate& d, Args&&... args) {
    Fn* f;
    std::memcpy(&f, d.buf_, sizeof(f));
    return std::invoke(*f, std::forward<Args>(args)...);
  }

  template <class Fn>
  static void ManageInline(Op op, Delegate& self, const Delegate* other) {
    switch (op) {
      case Op::Copy:
        ::new (static_cast<void*>(self.buf_))
            Fn(*std::launder(reinterpret_cast<const Fn*>(other->buf_)));
        break;
      case Op::Move: {
        Fn* src = std::launder(reinterpret_cast<Fn*>(const_cast<unsigned char*>(other->buf_)));
        ::new (static_cast<void*>(self.buf_)) Fn(std::move(*src));
        src->~Fn();
        break;
      }
      case Op::Destroy:
        std::launder(reinterpret_cast<Fn*>(self.buf_))->~Fn();
        break;
    }
  }

  template <class Fn>
  static void ManageHeap(Op op, Delegate& self, const Delegate* other) {
    switch (op) {
      case Op::Copy: {
        Fn* src;
        std::memcpy(&src, other->buf_, sizeof(src));
        Fn* copy = new Fn(*src);
        std::memcpy(self.buf_, &copy, sizeof(copy));
        break;
      }
      case Op::Move:
        std::memcpy(self.buf_, other->buf_, sizeof(Fn*));
        break;
      case Op::Destroy: {
        Fn* f;
        std::memcpy(&f, self.buf_, sizeof(f));
        delete f;
        break;
      }
    }
  }

  void CopyPlain(const Delegate& other) noexcept {
    kind_ = other.kind_;
    key_ = other.key_;
    tag_ = other.tag_;
    target_ = other.target_;
    std::memcpy(id_, other.id_, sizeof(id_));
  }

  void CopyFrom(const Delegate& other) {
    CopyPlain(other);
    if (other.manage_ != nullptr) {
      other.manage_(Op::Copy, *this, &other);
    } else {
      std::memcpy(buf_, other.buf_, sizeof(buf_));
    }
    invoke_ = other.invoke_;
    manage_ = other.manage_;
  }

  void MoveFrom(Delegate& other) noexcept {
    CopyPlain(other);
    if (other.manage_ != nullptr) {
      other.manage_(Op::Move, *this, &other);
    } else {
      std::memcpy(buf_, other.buf_, sizeof(buf_));
    }
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.manage_ = nullptr;
    other.invoke_ = nullptr;
    other.kind_ = Kind::Empty;
  }

  void Reset() noexcept {
    if (manage_ != nullptr) manage_(Op::Destroy, *this, nullptr);
    manage_ = nullptr;
    invoke_ = nullptr;
    kind_ = Kind::Empty;
  }

  Invoker invoke_ = nullptr;
  Manager manage_ = nullptr;
  const void* key_ = nullptr;     // bound object (its member's class part) or owner
  const std::type_info* tag_ = nullptr;  // the member's class
  const void* target_ = nullptr;  // full-object address of the object or owner
  alignas(std::max_align_t) unsigned char buf_[kInlineSize] = {};
  unsigned char id_[2 * sizeof(void*)] = {};  // member pointer, function pointer or slot
  Kind kind_ = Kind::Empty;
};

}  // namespace engine
