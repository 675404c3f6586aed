/*
 * Checks that a Ref reads empty once its target's life ends, whether that comes from a delete or
 * from Unload, and that load hooks run once.
 */
#include "platform/engine/object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Thing : engine::Object {};
struct Iface {
  virtual ~Iface() = default;
};
// Iface is unrelated to Object, so a Ref<Iface> has to find the Object part of the same instance
// to notice its end. Plain has no such part and simply reads as alive.
struct Both : engine::Object, Iface {};
struct Plain : Iface {};

// Kept out of line: with the delete inlined next to the handle's read, the compiler flags the
// (never dereferenced) stale pointer value.
template <class T>
[[gnu::noinline]] void Kill(std::unique_ptr<T>& p) {
  p.reset();
}

TEST(Ref, ReadsEmptyOnceTargetIsDestroyed) {
  auto t = std::make_unique<Thing>();
  engine::Ref<Thing> r(t.get());
  EXPECT_TRUE(r);
  EXPECT_EQ(r.Get(), t.get());
  Kill(t);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.Get(), nullptr);
  EXPECT_TRUE(r == nullptr);
}

TEST(Ref, ThroughAnInterfaceFollowsTheObjectsLife) {
  auto b = std::make_unique<Both>();
  engine::Ref<Iface> r(static_cast<Iface*>(b.get()));
  EXPECT_TRUE(r);
  Kill(b);
  EXPECT_FALSE(r);

  Plain p;
  engine::Ref<Iface> rp(&p);
  EXPECT_TRUE(rp);
  EXPECT_TRUE(engine::IsAlive(static_cast<Iface*>(&p)));
}

TEST(ScriptableObject, LoadAndUnloadRunHooksOnce) {
  struct Asset : engine::ScriptableObject {
    int awake = 0, enable = 0, disable = 0, destroy = 0;
    void Awake() override { ++awake; }
    void OnEnable() override { ++enable; }
    void OnDisable() override { ++disable; }
    void OnDestroy() override { ++destroy; }
  } a;
  a.Load();
  a.Load();
  EXPECT_EQ(a.awake, 1);
  EXPECT_EQ(a.enable, 1);
  engine::Ref<Asset> r(&a);
  a.Unload();
  a.Unload();
  EXPECT_EQ(a.disable, 1);
  EXPECT_EQ(a.destroy, 1);
  // The asset is still on the stack here; Unload alone ends its life as far as a Ref can tell.
  EXPECT_FALSE(r);
}

}  // namespace
