/*
 * PhysicsTest resets the physics settings and builds a new player before each test; a test then
 * places objects with Ground, Ball and Box and advances them with Steps or Seconds. Listen puts a
 * ContactLog on an object, which appends one Seen per callback to a vector the test owns. Lines
 * turns that vector into short strings, so a test can compare the events and their order in one
 * go. The vector has to outlive any step that can still deliver a callback.
 */
#pragma once
// Shared by the physics tests: a player stepping one fixed step per frame, a few ready-made
// objects, and a behaviour that writes down every contact callback it gets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace physicstest {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::SphereCollider;

// What one callback saw.
struct Seen {
  std::string what;  // "enter", "exit", "trigger enter", "trigger exit"
  std::string self;  // the object of the behaviour that heard it
  std::string other;  // the other collider's object
  // The names above are copies, but these two pointers are good only while their components live.
  Collider* otherCollider = nullptr;
  // Trigger callbacks carry no Collision, so for them this stays null, the velocity zero and the
  // contacts empty.
  Rigidbody* otherBody = nullptr;
  glm::vec3 relativeVelocity{0.0f};
  std::vector<engine::ContactPoint> contacts;

  // Reads as a sentence, such as "ball trigger enter gate".
  std::string Line() const { return self + " " + what + " " + other; }
};

class ContactLog : public engine::Behaviour {
 public:
  // The vector is borrowed. Several logs may share one, and their records then stand in the order
  // the callbacks came.
  explicit ContactLog(std::vector<Seen>* seen) : seen_(seen) {}

  // Optional hooks, run after the event is recorded, so whatever a hook changes comes later in the
  // log than its cause. An unset hook is skipped, as calling an empty std::function throws.
  std::function<void(const Collision&)> onEnter;
  std::function<void(Collider*)> onTriggerEnter;

  void OnCollisionEnter(const Collision& c) override {
    Record("enter", c);
    if (onEnter) onEnter(c);
  }
  void OnCollisionExit(const Collision& c) override { Record("exit", c); }
  void OnTriggerEnter(Collider* other) override {
    RecordTrigger("trigger enter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(Collider* other) override { RecordTrigger("trigger exit", other); }

 private:
  void Record(const char* what, const Collision& c) {
    Seen s;
    s.what = what;
    s.self = Name();
    s.other = c.gameObject()->Name();
    s.otherCollider = c.collider();
    s.otherBody = c.rigidbody();
    s.relativeVelocity = c.relativeVelocity();
    s.contacts = c.contacts();
    seen_->push_back(s);
  }
  void RecordTrigger(const char* what, Collider* other) {
    Seen s;
    s.what = what;
    s.self = Name();
    s.other = other->GetGameObject()->Name();
    s.otherCollider = other;
    seen_->push_back(s);
  }
  std::vector<Seen>* seen_;
};

inline std::vector<std::string> Lines(const std::vector<Seen>& seen) {
  std::vector<std::string> out;
  for (const auto& s : seen) out.push_back(s.Line());
  return out;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics::ResetSettings();
    player_ = std::make_unique<engine::Player>();
    player_->SetManualDelta(engine::Player::kFixedDeltaTime);
  }
  void TearDown() override {
    // The player goes first, while the test's settings still hold; the settings are static and
    // would otherwise carry over into the next test.
    player_.reset();
    Physics::ResetSettings();
  }

  // One fixed step per frame.
  void Steps(int n) { player_->RunFrames(n); }
  // The cast cuts off the fraction, so the half rounds to the nearest step: a quotient of 149.9999
  // gives 150 steps, not 149.
  void Seconds(float s) { Steps(static_cast<int>(s / engine::Player::kFixedDeltaTime + 0.5f)); }

  // A static floor whose top is at y = 0.
  GameObject* Ground(const std::string& name = "ground") {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    go->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    go->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    return go;
  }

  GameObject* Ball(const glm::vec3& at, float radius = 0.25f, const std::string& name = "ball") {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    go->AddComponent<Rigidbody>();
    return go;
  }

  // Without a body the collider is static; with one it is simulated.
  GameObject* Box(const glm::vec3& at, const glm::vec3& size, const std::string& name, bool body) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    if (body) go->AddComponent<Rigidbody>();
    return go;
  }

  static ContactLog* Listen(GameObject* go, std::vector<Seen>* seen) { return go->AddComponent<ContactLog>(seen); }

  std::unique_ptr<engine::Player> player_;
};

}  // namespace physicstest
