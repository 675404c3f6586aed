#pragma once
// The engine's player: it owns the scenes, the objects, the registries, the clock and the
// routines, and steps frames. Exactly one player is current at a time; constructing one makes it
// current and destroying it tears everything down.
//
// One frame (Step):
//   1. clock: the frame's delta (manual or real), time, frame count
//   2. MainThreadQueue::Main() is drained (completions handed over by worker threads); on the
//      manual clock it first waits for the completions workers have announced
//   3. the input hook
//   4. scene and resource operations advance (loads activate, unloads destroy, requests finish)
//   5. Start of behaviours enabled since the last frame
//   6. fixed steps, as many 0.02 s steps as the scaled time allows; in each:
//        Start of any behaviour still pending, FixedUpdate of every behaviour, the physics hook,
//        then the routines waiting for the fixed update
//        (frame drivers' fixed step, e.g. tweens, right after FixedUpdate)
//   7. Start of any behaviour still pending, then Update of every behaviour, then the frame
//      drivers (tweens on scaled and unscaled time)
//   8. routines waiting for the next frame, for seconds, or for a condition or another routine
//   9. LateUpdate of every behaviour
//  10. routines waiting for the end of the frame
//  11. deferred destruction (in the order asked for), then synchronous scene loads asked for
//      during the frame
//
// Behaviours are called in creation order (the order of AddComponent). A behaviour gets the frame
// calls once it has started, while it is enabled, active in the hierarchy and not asked to be
// destroyed. Activation passes (Awake, OnEnable, OnDisable) walk the hierarchy parent first,
// each object's components in order. An exception thrown by a hook is logged and the frame goes
// on with the next call.
//
// Teardown (the destructor): every routine is stopped; OnDisable on every enabled behaviour,
// then OnDestroy on every woken one, both in creation order; the objects are freed; the assets
// are unloaded (OnDisable, OnDestroy) in registration order; the main-thread queue is cleared.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"

namespace engine {

class Player {
 public:
  enum class Clock {
    Manual,  // every frame lasts the manual delta (tests, fast play)
    Real,    // frames last what the wall clock says, capped at kMaximumDeltaTime
  };

  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kDefaultManualDelta = 1.0f / 60.0f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  // The paced frame rate of Run() on the real clock when the application names none.
  static constexpr int kDefaultFrameRate = 60;
  // How long a frame on the manual clock waits for a worker's announced completion before it
  // gives up on it (a worker that hangs must not hang the game too).
  static constexpr double kWorkerWaitLimitSeconds = 60.0;

  // Throws std::logic_error when another player is current.
  explicit Player(Clock clock = Clock::Manual);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  static Player* Current();
  // The current player, for calls that cannot work without one: throws std::logic_error
  // "[<owner>] <what> - there is no engine player" when there is none.
  static Player& RequireCurrent(const char* owner, const char* what);

  // Frames.
  void Step();
  // The run loops stop early once a quit was requested; they answer the frames they ran.
  int RunFrames(int frames);
  // Runs until this much unscaled time has passed.
  int RunFor(double seconds);
  // Runs until the condition holds (tested before each frame) or maxFrames ran; answers whether
  // it held.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);
  // Runs until a quit is requested; on the real clock frames are paced to the application's
  // target frame rate.
  void Run();

  Clock GetClock() const { return clock_; }
  void SetClock(Clock clock);
  float ManualDelta() const { return static_cast<float>(manualDelta_); }
  // Throws std::invalid_argument for a delta that is not a finite number above 0.
  void SetManualDelta(float seconds);

  // Hooks of later modules.
  void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
  // Called once per fixed step with the fixed delta, after FixedUpdate.
  void SetPhysicsHook(std::function<void(float)> hook) { physicsHook_ = std::move(hook); }

  // Pausing and resuming: OnApplicationPause(paused) on every woken behaviour of an active object,
  // in creation order, when the state changes.
  void SetApplicationPaused(bool paused);
  bool IsApplicationPaused() const { return paused_; }
  // OnApplicationQuit on every woken behaviour of an active object, once; then IsQuitRequested().
  // Application::Quit() arrives here too.
  void Quit();
  bool IsQuitRequested() const { return quitRequested_; }
  // Whether Quit() saves the player preferences (off unless asked for).
  void SetSavePreferencesOnQuit(bool save) { savePreferencesOnQuit_ = save; }

  // Counts, for tools and tests.
  int ObjectCount() const;
  int RunningRoutineCount() const;
  int PendingOperationCount() const { return static_cast<int>(operations_.size()); }

  // ---- what the engine's own classes read ----
  std::uint64_t FrameCount() const { return frameCount_; }
  double ScaledTimeExact() const { return time_; }
  double UnscaledTimeExact() const { return unscaledTime_; }
  double RealtimeExact() const;
  float DeltaTime() const;
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float FixedTime() const { return static_cast<float>(fixedTime_); }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  bool InFixedStep() const { return inFixed_; }
  bool InFrame() const { return inFrame_; }
  std::uint64_t RoutineFrameStamp() const { return frameCount_; }
  std::uint64_t RoutineSerialStamp() const { return serial_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Behaviour;
  friend class Transform;
  friend class SceneManager;
  friend class Resources;
  friend void Destroy(Object*);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(Object*);
  friend std::vector<GameObject*> detail::AllObjectsInLoadedScenes();
  friend class detail::KnownComponents;
  friend GameObject* Instantiate(const Template*, Transform*);
  friend GameObject* Instantiate(const Template*, const glm::vec3&, const glm::quat&, Transform*);

  struct SceneOperation;

  // Objects and components.
  GameObject* NewObject(std::string name, Scene* scene);
  Scene* TargetSceneForNewObjects();
  void RegisterBehaviour(Behaviour* b);
  // A behaviour's frame hook that it left empty: the walks of that phase pass it by.
  static constexpr std::uint8_t kQuietFixedUpdate = 1;
  static constexpr std::uint8_t kQuietUpdate = 2;
  static constexpr std::uint8_t kQuietLateUpdate = 4;
  void NoteQuietHook(const Behaviour* b, std::uint8_t hook);
  // Started and on: the frame phases call it.
  static constexpr std::uint8_t kRunning = 8;
  void SetOn(Behaviour* b, bool on);
  void NoteRunning(const Behaviour* b);
  // Brings a behaviour's state in line with its object and flag: Awake, OnEnable or OnDisable.
  void Refresh(Behaviour* b);
  void RefreshSubtree(GameObject* root);
  void NotifyParentChanged(GameObject* root);
  void StopRoutinesOf(Behaviour* b);
  void RequestDestroy(Object* object);
  void DestroyNow(Object* object);
  void DestroyObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void FreeObject(GameObject* go);
  void ProcessDeferredDestruction();
  void MakePersistent(GameObject* go);
  void Compact();

  // Hooks: called with the exception guard.
  template <class F>
  void Invoke(Behaviour* b, const char* hook, F&& call);
  void ReportHookFailure(const detail::HookCall& call, const Behaviour* b, const std::type_info& type,
                         const char* hook, const char* what);

  // Frame phases.
  void StartPending();
  void FixedStep();
  void RunDrivers(const char* what, const std::function<void()>& run);
  static std::vector<Ref<Behaviour>> BehavioursOf(GameObject* root);
  void RunRoutines(detail::WaitKind phase);
  bool Ready(detail::RoutineState& s, detail::WaitKind phase, std::uint64_t phaseSerial);
  void ResumeState(const std::shared_ptr<detail::RoutineState>& s);
  Coroutine StartRoutine(Behaviour* owner, Routine routine);
  void StopState(detail::RoutineState& s);
  void AdvanceOperations();
  void RunPendingSyncLoads();
  void DrainMainThreadQueue();
  void CallFramePhase(void (Behaviour::*hook)(), const char* name, std::uint8_t quiet);
  void FanOut(const char* name, const std::function<void(Behaviour*)>& call);
  void Pace();
  void TearDown();

  // Scenes.
  Scene* NewScene(const std::string& name);
  void BuildScene(Scene* scene, const std::function<void(Scene&)>& factory);
  void ActivateLoad(SceneOperation& op);
  void UnloadNow(Scene* scene);
  void RemoveScene(Scene* scene);
  std::shared_ptr<AsyncOperation> QueueLoad(const std::string& name, LoadSceneMode mode, bool sync);
  std::shared_ptr<AsyncOperation> QueueUnload(Scene* scene);
  bool IsLoadedScene(const Scene* scene) const;
  Scene* PersistentScene();
  GameObject* InstantiateTemplate(const Template* t, Transform* parent, const glm::vec3* position,
                                  const glm::quat* rotation);

  static Player* current_;

  // Clock.
  Clock clock_;
  double manualDelta_ = kDefaultManualDelta;
  std::chrono::steady_clock::time_point startedAt_;
  std::chrono::steady_clock::time_point lastFrameAt_;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double realtime_ = 0.0;
  double fixedTime_ = 0.0;
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  float timeScale_ = 1.0f;
  std::uint64_t frameCount_ = 0;
  std::uint64_t serial_ = 0;
  bool inFrame_ = false;
  bool inFixed_ = false;
  int hookDepth_ = 0;
  std::thread::id mainThread_;

  bool paused_ = false;
  bool quitting_ = false;
  bool quitRequested_ = false;
  bool savePreferencesOnQuit_ = false;
  bool tearingDown_ = false;

  std::function<void()> inputHook_;
  std::function<void(float)> physicsHook_;

  // Ownership, in creation order. Slots of destroyed entries read null until compaction, which
  // waits until no walk is under way.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  // Beside each slot of behaviours_, its quiet hooks and whether it runs (read without touching
  // the behaviour).
  std::vector<std::uint8_t> hookFlags_;
  // Changes with any of hookFlags_ (or their slots); the frame phases' lists of the slots they
  // call are made again when it did.
  std::uint64_t hookFlagsVersion_ = 1;
  std::array<std::vector<std::uint32_t>, 3> phaseSlots_;
  std::array<std::uint64_t, 3> phaseSlotsVersion_{};
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  int walkDepth_ = 0;
  bool needsCompaction_ = false;

  // Scenes, in load order; the persistent scene apart.
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* activeScene_ = nullptr;
  std::vector<Scene*> building_;
  std::map<std::string, std::function<void(Scene&)>> sceneFactories_;
  std::vector<std::shared_ptr<SceneOperation>> operations_;
  struct PendingRequest {
    std::shared_ptr<ResourceRequest> request;
    std::uint64_t frame;
  };
  std::vector<PendingRequest> requests_;
  std::vector<std::shared_ptr<SceneOperation>> syncLoads_;

  // Resources.
  std::map<std::string, std::unique_ptr<Template>> templates_;
  struct AssetEntry {
    std::string name;
    std::unique_ptr<ScriptableObject> asset;
  };
  std::vector<AssetEntry> assets_;
};

}  // namespace engine
