/*
 * Drives the program one frame at a time: Step advances the clocks, calls components and systems
 * in a fixed order, and leaves queued destroys and scene loads to the end. Components sit in
 * per-call lists, while systems are walked through snapshot lists that AddSystem replaces. Code
 * called from the frame may enable, cancel or destroy things, so component and timed-call walks go
 * by index, removals leave holes or flags, and a later step sweeps them up.
 */
#include "host/Engine.h"

#include <algorithm>
#include <chrono>

#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "host/ShutdownSignals.h"
#include "host/System.h"

namespace mm {
namespace {
Engine* g_engine = nullptr;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr int MaxFixedStepsPerFrame = 8;
// The frame lists by the bit of their call.
constexpr int FixedList = 0;   // FixedUpdateCall
constexpr int UpdateList = 1;  // UpdateCall
constexpr int LateList = 2;    // LateUpdateCall
constexpr int FramesToLoadScene = 2;
constexpr std::size_t KeptTimedCalls = 128;
}  // namespace

// The fixed step set here, 1/60 s, wins over the 0.02 given as the member's default in the class.
Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      fixedDelta_(1.0f / 60.0f),
      startSteady_(SteadySeconds()) {
    if (g_engine) Log::Warning("a second engine replaces the running one");
    g_engine = this;
    RoutineScheduler::SetCurrent(&routines_);
    // An empty snapshot, so that systemLists_ is not null before the first system is added.
    systemListsKept_.push_back(std::make_unique<const SystemLists>());
    systemLists_ = systemListsKept_.back().get();
    // Room for the timed calls of a busy shop (passers-by stepping aside), so that adding one in play
    // does not grow the list.
    timedCalls_.reserve(KeptTimedCalls);
    GetSystem<Input>(-100);
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still reach systems), then routines, then the systems.
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        while (!scene->roots_.empty())
            DestroyNow(scene->roots_.back().get());
    }
    routines_.StopAll();
    timedCalls_.clear();
    systemListsKept_.push_back(std::make_unique<const SystemLists>());
    systemLists_ = systemListsKept_.back().get();
    serial_ = ++serials_;  // the systems go: what was remembered of them is forgotten
    while (!systems_.empty())
        systems_.pop_back();
    systemIndex_.clear();
    if (g_engine == this) g_engine = nullptr;
    if (RoutineScheduler::Current() == &routines_) RoutineScheduler::SetCurrent(nullptr);
}

Engine& Engine::Get() {
    return *g_engine;
}
bool Engine::Exists() {
    return g_engine != nullptr;
}

// --- time ---

float Engine::deltaTime() const {
    return inFixed_ ? fixedDelta_ : scaledDelta_;
}

double Engine::realtimeSinceStartup() const {
    return simulatedTime_ ? unscaledTime_ : SteadySeconds() - startSteady_;
}

// --- frame ---

bool Engine::QuitRequested() const {
    return quitRequested_ || ShutdownSignals::Requested();
}

void Engine::Step(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    unscaledDelta_ = dt;
    scaledDelta_ = dt * timeScale_;
    time_ += scaledDelta_;
    unscaledTime_ += dt;
    ++frameCount_;
    if (clock_.mode() == WallClock::Mode::Simulated) clock_.Advance(dt);
    const RoutineClock routineClock{time_, realtimeSinceStartup(), frameCount_};
    routines_.SetClock(routineClock);

    RunStarts();

    fixedAccumulator_ += scaledDelta_;
    int steps = 0;
    // Scaled time decides the count: with a 1/60 s step and nothing carried over, a 0.05 s frame
    // runs three steps. The small tolerance keeps a rounding error from putting off a step that is
    // due.
    while (fixedAccumulator_ >= fixedDelta_ - 1e-7 && steps < MaxFixedStepsPerFrame) {
        inFixed_ = true;
        WalkFrameList(FixedList, [](Component& c) { c.FixedUpdate(); });
        for (System* s : systemLists_->phase[FixedStepPhase])
            s->FixedStep(fixedDelta_);
        inFixed_ = false;
        fixedAccumulator_ -= fixedDelta_;
        ++steps;
    }
    // Reaching the cap drops the backlog: a 0.5 s frame owes 30 steps of 1/60 s, runs 8 and
    // forgets the other 22, so slow frames do not pile up work for later ones.
    if (steps == MaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;

    for (System* s : systemLists_->phase[PreUpdatePhase])
        s->PreUpdate();
    RunStarts();

    WalkFrameList(UpdateList, [](Component& c) { c.Update(); });
    RunTimedCalls();
    routines_.Tick(routineClock);
    for (System* s : systemLists_->phase[UpdatePhase])
        s->Update();
    WalkFrameList(LateList, [](Component& c) { c.LateUpdate(); });
    for (System* s : systemLists_->phase[LateUpdatePhase])
        s->LateUpdate();

    ProcessDestroys();
    ProcessSceneLoads();
    // Scene activation and its completion callbacks may have queued more destroys; this takes them
    // in the same frame.
    ProcessDestroys();
    CompactFrameLists();
    PrefStore::Get().Tick();
    for (std::size_t i = 0; i < frameListeners_.size(); ++i)
        frameListeners_[i]();
}

// Runs the queued Starts in passes, at most 16, so components that keep enabling new ones cannot
// hang the frame; what is left stays queued for the next call.
void Engine::RunStarts() {
    // Starts may enable further components; those start in the same pass.
    // The two lists trade places and keep their room, so a frame that enables something allocates nothing.
    for (int guard = 0; guard < 16 && !pendingStarts_.empty(); ++guard) {
        startBatch_.swap(pendingStarts_);
        for (auto& h : startBatch_) {
            Component* c = h.Get();
            // Going off and on again before its turn queues a component twice, and started_ stops
            // the second Start. An inactive one is dropped here; GameObject queues it again on
            // activation because started_ is still false.
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

void Engine::QueueStart(Component* c) {
    pendingStarts_.emplace_back(c);
}

void Engine::RegisterUpdate(Component* c) {
    for (int list = 0; list < FrameCallKinds; ++list) {
        // List n serves the flag 1 << n, so list 1 takes UpdateCall = 2. A slot of zero or more
        // means already listed.
        if (!(c->frameCalls_ & (1u << list)) || c->frameSlots_[list] >= 0) continue;
        std::vector<Component*>& calls = frameLists_[list];
        c->frameSlots_[list] = static_cast<int>(calls.size());
        calls.push_back(c);
    }
}

void Engine::UnregisterUpdate(Component* c) {
    for (int list = 0; list < FrameCallKinds; ++list) {
        int& slot = c->frameSlots_[list];
        if (slot < 0) continue;
        // The stored slot finds the entry without a search. Nulling it, rather than erasing, keeps
        // the other components' slots right and lets a walk under way continue.
        frameLists_[list][static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        frameListHoles_ = true;
    }
}

std::size_t Engine::FrameListSize(FrameCall call) const {
    for (int list = 0; list < FrameCallKinds; ++list)
        if (call == (1u << list)) return frameLists_[list].size();
    return 0;
}

// Components enabled during the walk wait for the next frame; those disabled during it leave a hole.
template <class Fn>
void Engine::WalkFrameList(int list, Fn fn) {
    std::vector<Component*>& calls = frameLists_[list];
    const std::size_t n = calls.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read by index, since a callback may enable a component and the push can reallocate the
        // vector. One that has not had its Start yet is passed over.
        Component* c = calls[i];
        if (c && c->started_) fn(*c);
    }
}

void Engine::CompactFrameLists() {
    if (!frameListHoles_) return;
    for (int list = 0; list < FrameCallKinds; ++list) {
        std::vector<Component*>& calls = frameLists_[list];
        std::size_t out = 0;
        // Slides the survivors down in order and rewrites their slots: A, hole, B, hole, C becomes
        // A, B, C with slots 0, 1, 2.
        for (Component* c : calls) {
            if (!c) continue;
            c->frameSlots_[list] = static_cast<int>(out);
            calls[out++] = c;
        }
        calls.resize(out);
    }
    frameListHoles_ = false;
}

// --- timed calls ---

void Engine::AddTimedCall(const Component* owner, const std::string& name, float delay, float repeat,
                          std::function<void()> fn) {
    TimedCall call{owner, {}, name, time_ + std::max(0.0f, delay), repeat, std::move(fn)};
    if (owner) call.ownerLife = static_cast<const Object*>(owner)->lifeToken();
    timedCalls_.push_back(std::move(call));
}

// A null name cancels every call of the owner. Entries are merely flagged, as erasing them would
// upset RunTimedCalls when a running call cancels others.
void Engine::CancelTimedCalls(const Component* owner, const std::string* name) {
    for (auto& c : timedCalls_)
        if (c.owner == owner && (!name || c.name == *name)) c.cancelled = true;
}

bool Engine::HasTimedCall(const Component* owner, const std::string& name) const {
    for (const auto& c : timedCalls_)
        if (!c.cancelled && c.owner == owner && c.name == name && !c.ownerLife.expired()) return true;
    return false;
}

void Engine::RunTimedCalls() {
    const std::size_t n = timedCalls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TimedCall& call = timedCalls_[i];
        if (call.cancelled) continue;
        if (call.owner && call.ownerLife.expired()) {
            call.cancelled = true;
            continue;
        }
        if (time_ < call.fireAt) continue;
        // A call that fires once gives its function up (a copy of a large one would allocate).
        std::function<void()> fn = call.repeat > 0.0f ? call.fn : std::move(call.fn);
        // The entry is settled before fn runs, so a repeating call can cancel itself from inside
        // and the mark stays.
        if (call.repeat > 0.0f) {
            // Counting from the due time, not from now, keeps the rhythm. A call due at 0.1 s and
            // repeating every 0.1 s fires once in a frame that reaches 0.25 s, moves to 0.2 s and
            // fires again next frame.
            call.fireAt += call.repeat;
        } else {
            call.cancelled = true;
        }
        fn();  // may add calls: timedCalls_ may reallocate, so nothing of `call` is used after this
    }
    std::erase_if(timedCalls_, [](const TimedCall& c) { return c.cancelled; });
}

// --- destruction ---

void Engine::QueueDestroy(Object* target, float delay) {
    if (!target) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({target->lifeToken(), target, time_ + delay});
        return;
    }
    if (target->destroying_) return;
    target->destroying_ = true;
    destroyQueue_.emplace_back(target);
}

void Engine::ProcessDestroys() {
    for (auto& d : delayedDestroys_) {
        if (!d.life.expired() && time_ >= d.at) {
            QueueDestroy(d.target, 0.0f);
            // Dropping the token makes a handled entry look expired, so one sweep removes both the
            // handled and the dead.
            d.life.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const Delayed& d) { return d.life.expired(); });

    // OnDestroy may destroy more; keep going until the queue is empty.
    for (int guard = 0; guard < 64 && !destroyQueue_.empty(); ++guard) {
        std::vector<Handle<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& h : batch)
            if (Object* o = h.Get()) DestroyNow(o);
    }
}

void Engine::DestroyNow(Object* target) {
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->isTransform_) {
            Log::Warning("a Transform cannot be destroyed on its own");
            return;
        }
        GameObject* owner = c->gameObject_;
        routines_.StopOwner(c);
        CancelTimedCalls(c, nullptr);
        // The flag and the lists are cleared before OnDisable, so a deactivation from inside the
        // callback does not call it again.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            UnregisterUpdate(c);
            c->OnDisable();
        }
        if (owner) owner->NoteComponentsChanged();
        if (c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
        c->destroyed_ = true;
        // Takes out any registration a callback made, so that no frame list keeps a pointer to
        // freed memory; for slots already at -1 it does nothing.
        UnregisterUpdate(c);
        if (owner) {
            owner->NoteComponentsChanged();
            auto& list = owner->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Ownership moves out first so that the component outlives the erase: its
                // destructor runs with the list already consistent, and c can still be read below.
                std::unique_ptr<Component> doomed = std::move(*it);
                list.erase(it);
                if (c->hearsTriggerStay_) --owner->stayHearers_;
            }
        }
        return;
    }
    auto* g = dynamic_cast<GameObject*>(target);
    if (!g) return;
    // Two passes, so that the subtree's OnDisable calls come before the first OnDestroy, with the
    // tree still linked during both.
    DisableSubtree(g);
    DestroySubtreeComponents(g);
    // Detach from the tree, then free.
    std::unique_ptr<GameObject> doomed;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [g](const auto& p) { return p.get() == g; });
        if (it == list.end()) return;
        doomed = std::move(*it);
        list.erase(it);
    };
    if (g->parent_) {
        take(g->parent_->children_);
    } else if (g->scene_) {
        take(g->scene_->roots_);
    }
}

void Engine::DisableSubtree(GameObject* g) {
    g->destroying_ = true;
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        routines_.StopOwner(c);
        CancelTimedCalls(c, nullptr);
        if (!c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        UnregisterUpdate(c);
        c->OnDisable();
    }
    for (std::size_t i = 0; i < g->children_.size(); ++i)
        DisableSubtree(g->children_[i].get());
}

void Engine::DestroySubtreeComponents(GameObject* g) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        g->NoteComponentsChanged();
        UnregisterUpdate(c);
        // A component that was never awake gets no OnDestroy, which keeps the two callbacks
        // paired.
        if (c->awoken_ && !c->isTransform_) c->OnDestroy();
    }
    for (std::size_t i = 0; i < g->children_.size(); ++i)
        DestroySubtreeComponents(g->children_[i].get());
}

// --- scenes ---

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return builders_.count(name) != 0;
}

std::vector<Scene*> Engine::LoadedScenes() {
    return {active_.get(), persistent_.get()};
}

// Works at once, even in mid-frame: the objects of the active scene are gone before it returns,
// the caller's included if it lives there.
bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene not found: " + name);
        return false;
    }
    ActivateScene(name);
    return true;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name, bool allowActivation,
                                                           int priority) {
    if (!HasScene(name)) {
        Log::Error("scene not found: " + name);
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    op->allowSceneActivation = allowActivation;
    op->priority = priority;
    sceneLoads_.push_back(op);
    return op;
}

void Engine::ProcessSceneLoads() {
    if (sceneLoads_.empty()) return;
    // One scene activates per frame, the oldest first.
    auto op = sceneLoads_.front();
    // Every queued load advances, though one activates at a time: progress is 0.45 after the first
    // frame, 0.9 after the second, then holds.
    for (auto& other : sceneLoads_) {
        if (other->framesLoading < FramesToLoadScene) ++other->framesLoading;
        other->progress = 0.9f * static_cast<float>(other->framesLoading) / FramesToLoadScene;
    }
    if (op->framesLoading < FramesToLoadScene || !op->allowSceneActivation) return;
    // Removed before activation, because the scene's builder may queue another load; op keeps the
    // operation alive meanwhile.
    sceneLoads_.erase(sceneLoads_.begin());
    ActivateScene(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
    for (auto& fn : op->completed)
        fn();
}

void Engine::ActivateScene(const std::string& name) {
    // Systems are told while the old objects still exist, so they can let go of them.
    for (System* s : systemLists_->all)
        s->OnSceneUnloading(*active_);
    while (!active_->roots_.empty())
        DestroyNow(active_->roots_.back().get());
    ProcessDestroys();
    // Must be in place before the builder runs, as GameObject::Create puts new roots into the
    // active scene.
    active_ = std::make_unique<Scene>(name);
    auto it = builders_.find(name);
    if (it != builders_.end()) it->second(*active_);
}

// --- systems ---

void Engine::AddSystem(std::type_index type, std::unique_ptr<System> system, int order, unsigned calls) {
    systemIndex_[type] = system.get();
    // A newcomer goes after those of equal order, so ties run in creation order: adding 0 to -100,
    // 0, 5 gives -100, 0, new 0, 5.
    auto pos = std::upper_bound(systems_.begin(), systems_.end(), order,
                                [](int o, const SystemEntry& e) { return o < e.order; });
    systems_.insert(pos, SystemEntry{order, std::move(system), calls});
    // Systems may be created while others run (on first use): phases under way keep the lists they began
    // with, the next phase sees the new ones.
    auto lists = std::make_unique<SystemLists>();
    lists->all.reserve(systems_.size());
    for (const auto& e : systems_) {
        lists->all.push_back(e.system.get());
        for (int phase = 0; phase < SystemPhases; ++phase)
            if (e.calls & (1u << phase)) lists->phase[phase].push_back(e.system.get());
    }
    systemLists_ = lists.get();
    systemListsKept_.push_back(std::move(lists));
}

}  // namespace mm
