#pragma once
// The engine: scenes, the frame loop, time, routines, timed calls and the services (systems) that plug into
// the frame. One engine runs at a time; Engine::Get() reaches it.
//
// A frame, in order: time advances; pending Starts; fixed steps (FixedUpdate, then each system's FixedStep);
// systems' PreUpdate (input); pending Starts; Update; timed calls; routines; systems' Update (tweens,
// navigation, animation); LateUpdate; systems' LateUpdate (layout, rendering); deferred destroys; scene
// activation; the preference store's auto flush.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/FrameCall.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "host/Scene.h"
#include "host/WallClock.h"

namespace mm {

class Component;
class GameObject;
class Object;
class System;  // host/System.h

// The state of an asynchronous scene load.
struct SceneLoadOperation {
    std::string sceneName;
    // 0 to 0.9 while loading, 0.9 when loaded and waiting for activation, 1 when active.
    float progress = 0.0f;
    bool isDone = false;
    // While false the loaded scene waits; set it to true to activate it (at the end of a frame).
    bool allowSceneActivation = true;
    int priority = 0;
    std::vector<std::function<void()>> completed;
    int framesLoading = 0;
    bool failed = false;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    // --- frame ---
    // Runs one frame of dt seconds (unscaled).
    void Step(float dt);
    void RequestQuit() { quitRequested_ = true; }
    // Asked for by the game, or by a shutdown signal (host/ShutdownSignals.h).
    bool QuitRequested() const;

    // --- time ---
    float deltaTime() const;  // scaled; the fixed step inside FixedUpdate
    float unscaledDeltaTime() const { return unscaledDelta_; }
    double time() const { return time_; }                  // scaled seconds since start
    double unscaledTime() const { return unscaledTime_; }  // unscaled seconds since start
    // Seconds since the program started: steady wall time in real-time runs, unscaled simulated time in
    // simulated runs.
    double realtimeSinceStartup() const;
    long frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void SetFixedDeltaTime(float dt) { fixedDelta_ = dt; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Simulated runs (headless, tests) take the real time since start from the simulated frames.
    void SetSimulatedTime(bool simulated) { simulatedTime_ = simulated; }
    bool simulatedTime() const { return simulatedTime_; }
    WallClock& clock() { return clock_; }

    // --- scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Destroys the objects of the active scene (not the survivors) and builds the named scene at once.
    bool LoadScene(const std::string& name);
    // Loads the named scene over the next frames; it becomes active at the end of the frame in which it is
    // loaded and allowed to activate. Answers nullptr for an unknown scene (logged).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, bool allowActivation = true,
                                                       int priority = 0);
    // Every object of the loaded scenes (active and survivors), roots in order.
    std::vector<Scene*> LoadedScenes();

    // --- systems ---
    template <class S>
    S* FindSystem() const {
        // Systems live as long as their engine, so a system found once is remembered per type for the
        // engine that found it (services reached every frame skip the hash of their type's name).
        SystemCache& cache = systemCache<S>;
        if (cache.engine == serial_) return static_cast<S*>(cache.system);
        auto it = systemIndex_.find(std::type_index(typeid(S)));
        if (it == systemIndex_.end()) return nullptr;
        cache = {serial_, it->second};
        return static_cast<S*>(it->second);
    }
    // The system of type S, created (default-constructed) on first use. Lower order runs first.
    template <class S>
    S& GetSystem(int order = 0) {
        if (S* s = FindSystem<S>()) return *s;
        auto owned = std::make_unique<S>();
        S* raw = owned.get();
        AddSystem(std::type_index(typeid(S)), std::move(owned), order, SystemCallsOf<S>());
        return *raw;
    }
    // The frame phases a system joins: the ones its type overrides (an override the caller cannot name
    // counts as one).
    enum SystemPhase { FixedStepPhase = 0, PreUpdatePhase = 1, UpdatePhase = 2, LateUpdatePhase = 3 };
    static constexpr int SystemPhases = 4;
    template <class S>
    static constexpr unsigned SystemCallsOf() {
        unsigned calls = 0;
        if constexpr (requires { &S::FixedStep; }) {
            if (!std::is_same_v<decltype(&S::FixedStep), void (System::*)(float)>)
                calls |= 1u << FixedStepPhase;
        } else {
            calls |= 1u << FixedStepPhase;
        }
        if constexpr (requires { &S::PreUpdate; }) {
            if (!std::is_same_v<decltype(&S::PreUpdate), void (System::*)()>) calls |= 1u << PreUpdatePhase;
        } else {
            calls |= 1u << PreUpdatePhase;
        }
        if constexpr (requires { &S::Update; }) {
            if (!std::is_same_v<decltype(&S::Update), void (System::*)()>) calls |= 1u << UpdatePhase;
        } else {
            calls |= 1u << UpdatePhase;
        }
        if constexpr (requires { &S::LateUpdate; }) {
            if (!std::is_same_v<decltype(&S::LateUpdate), void (System::*)()>) calls |= 1u << LateUpdatePhase;
        } else {
            calls |= 1u << LateUpdatePhase;
        }
        return calls;
    }
    // The systems a phase calls, in running order.
    std::size_t SystemPhaseSize(SystemPhase phase) const { return systemLists_->phase[phase].size(); }

    // --- routines and timed calls ---
    RoutineScheduler& routines() { return routines_; }
    void AddTimedCall(const Component* owner, const std::string& name, float delay, float repeat,
                      std::function<void()> fn);
    void CancelTimedCalls(const Component* owner, const std::string* name);
    bool HasTimedCall(const Component* owner, const std::string& name) const;

    // --- objects (used by GameObject and Component) ---
    void QueueDestroy(Object* target, float delay);
    void DestroyImmediate(Object* target) { DestroyNow(target); }
    // Puts an enabled component on the lists of the frame calls it overrides (in enabling order) / takes it
    // off them.
    void RegisterUpdate(Component* c);
    void UnregisterUpdate(Component* c);
    void QueueStart(Component* c);
    // Components walked for Update (holes left by this frame's removals included until the frame ends).
    std::size_t UpdateListSize() const { return FrameListSize(UpdateCall); }
    // Components walked for one frame call (FixedUpdateCall, UpdateCall or LateUpdateCall).
    std::size_t FrameListSize(FrameCall call) const;

    // Runs after every frame (tests and tools hook here).
    void AddFrameListener(std::function<void()> fn) { frameListeners_.push_back(std::move(fn)); }

private:
    struct TimedCall {
        const Component* owner;
        std::weak_ptr<char> ownerLife;
        std::string name;
        double fireAt;
        float repeat;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Delayed {
        std::weak_ptr<char> life;
        Object* target;
        double at;
    };

    using SystemList = std::vector<System*>;
    // The systems in running order, all of them and per frame phase.
    struct SystemLists {
        SystemList all;
        SystemList phase[SystemPhases];
    };
    // Per system type: the system found and the serial of the engine it belongs to (no member initialisers,
    // which a static member of the enclosing class cannot use here).
    struct SystemCache {
        unsigned long engine;
        System* system;
    };
    template <class S>
    static inline SystemCache systemCache{0, nullptr};
    static inline unsigned long serials_ = 0;

    void AddSystem(std::type_index type, std::unique_ptr<System> system, int order, unsigned calls);
    // Calls fn on every started component of one frame list, as the list stood when the walk began.
    template <class Fn>
    void WalkFrameList(int list, Fn fn);
    void RunStarts();
    void RunTimedCalls();
    void ProcessDestroys();
    void ProcessSceneLoads();
    void ActivateScene(const std::string& name);
    void DestroyNow(Object* target);
    void DisableSubtree(GameObject* g);
    void DestroySubtreeComponents(GameObject* g);
    void CompactFrameLists();

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::shared_ptr<SceneLoadOperation>> sceneLoads_;

    struct SystemEntry {
        int order;
        std::unique_ptr<System> system;
        unsigned calls;  // SystemPhase bits
    };
    std::vector<SystemEntry> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    // Never 0 and never repeated while the engine's systems live: the key of the per-type caches.
    unsigned long serial_ = ++serials_;
    // The systems in running order. Replaced (never changed in place) when a system is added, so a phase
    // that holds it walks the lists as they were when the phase began; the replaced ones are kept until the
    // engine goes (systems are made a handful of times, at start-up), so holding them costs nothing.
    std::vector<std::unique_ptr<const SystemLists>> systemListsKept_;
    const SystemLists* systemLists_ = nullptr;

    // One list per frame call, in enabling order; removals leave holes that are closed at the end of a frame.
    std::vector<Component*> frameLists_[FrameCallKinds];
    bool frameListHoles_ = false;
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<Component>> startBatch_;  // the starts being run (RunStarts)
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Delayed> delayedDestroys_;
    std::vector<TimedCall> timedCalls_;
    std::vector<std::function<void()>> frameListeners_;
    RoutineScheduler routines_;
    WallClock clock_;

    float unscaledDelta_ = 0.0f;
    float scaledDelta_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    long frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDelta_ = 0.02f;
    int targetFrameRate_ = -1;
    bool inFixed_ = false;
    bool simulatedTime_ = false;
    bool quitRequested_ = false;
    double startSteady_ = 0.0;
};

}  // namespace mm
