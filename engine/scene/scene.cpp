// scene.cpp -- ownership, lifecycle calls, deferred destruction and the frame.
#include "engine/scene/scene.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/routine_scheduler.h"

namespace engine {

namespace {

// Owns a scene's objects, calls the components' lifecycle hooks and runs one frame at a time.
// Attaching wakes a component if its object is active and enabling queues its Start, which
// AdvanceFrame runs before the fixed steps and again before Update. Objects are reached through
// handles and slots in an object table, so queues can outlast their targets. Removal during a
// frame leaves null holes in the component lists and marks on the systems; Compact and
// MergeSystems clear these once the phases are over.
constexpr int kMaxDestroyPasses = 16;  // OnDestroy may destroy more; this bounds the chain
// Absorbs rounding when summed times are compared with a due time or a step length, so that a sum
// a hair too small does not cost a whole frame or step.
constexpr double kFixedTolerance = 1e-9;

// Call this from inside a catch block: the bare throw re-raises the exception being handled to
// learn its type, and with none active it would terminate the program. The component must still
// have its object, whose name goes into the message.
void ReportException(const char* hook, const Component& c) {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Exception(std::string(hook) + " of a component on \"" + c.GetObject().Name() +
                   "\" threw: " + what);
}

// Keeps an exception inside the one hook that raised it, so the loops over components and trees
// carry on with the rest and their bookkeeping is completed.
template <class Fn>
void Guarded(const char* hook, Component& c, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        ReportException(hook, c);
    }
}

// Leaves a hole instead of erasing, because a phase may be walking this list by position and the
// other components store their own indices into it. Setting the index to -1 makes a second call do
// nothing.
void RemoveFromList(std::vector<Component*>& list, std::int32_t& index, bool& gaps) {
    if (index < 0)
        return;
    list[static_cast<std::size_t>(index)] = nullptr;
    index = -1;
    gaps = true;
}

}  // namespace

// ---------------------------------------------------------------------------------
// [SECTION] registrations

SystemRegistration::SystemRegistration(SystemRegistration&& other) noexcept
    : _scene(std::exchange(other._scene, nullptr)), _id(std::exchange(other._id, 0)) {}

// The system held so far is removed before the other one is taken over. Without the self test,
// assigning an object to itself would unregister its own system.
SystemRegistration& SystemRegistration::operator=(SystemRegistration&& other) noexcept {
    if (this != &other) {
        Reset();
        _scene = std::exchange(other._scene, nullptr);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

// Clearing the pointer makes a repeated call harmless. The registration holds a plain pointer, so
// the scene has to be alive whenever a registration that still refers to it is reset.
void SystemRegistration::Reset() {
    if (_scene)
        _scene->RemoveSystem(_id);
    _scene = nullptr;
    _id = 0;
}

// ---------------------------------------------------------------------------------
// [SECTION] construction

Scene::Scene() : _routines(std::make_unique<detail::RoutineScheduler>(*this)) {}

Scene::~Scene() {
    _shuttingDown = true;
    std::vector<Transform*> roots = _roots;
    for (Transform* root : roots)
        DestroyNow(root->GetObject());
    // Routines still left are stopped while the extensions exist; the scheduler itself is freed
    // last.
    _routines->StopAll();
    // Objects that OnDestroy hooks created at the root during the loop above are not in the copied
    // root list, so they are still here and get counted.
    if (!_objects.empty()) {
        Log::Error("Scene shut down with " + std::to_string(_objects.size()) +
                   " objects it could not destroy");
    }
    // Extensions go after the objects (components may use them in OnDestroy), newest first.
    while (!_extensions.empty())
        _extensions.pop_back();
    _routines.reset();
}

void Scene::Register(Object& object) {
    object._scene = this;
    detail::ObjectTable::Add(object, object._slot, object._generation);
}

// The parent link and the inherited active flag are set before the transform is attached, because
// waking a component reads that flag. A parent from another scene is dropped with an error and the
// object becomes a root.
SceneObject& Scene::CreateObject(std::string_view name, Transform* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject& object = *owned;
    Register(object);
    object._name = std::string(name);
    object._sceneIndex = _objects.size();
    _objects.push_back(std::move(owned));
    auto transform = std::unique_ptr<Transform>(new Transform());
    object._transform = transform.get();
    if (parent && &parent->GetScene() != this) {
        Log::Error("CreateObject: the parent of \"" + object._name +
                   "\" lives in another scene; created at the root");
        parent = nullptr;
    }
    if (parent) {
        object._transform->_parent = parent;
        parent->_children.push_back(object._transform);
        object._activeInHierarchy = parent->GetObject().ActiveInHierarchy();
    } else {
        _roots.push_back(object._transform);
    }
    transform->_concreteType = detail::ComponentTypeId<Transform>();
    object.Attach(std::move(transform), 0);
    return object;
}

void Scene::LinkRoot(Transform& t) {
    _roots.push_back(&t);
}

void Scene::UnlinkRoot(Transform& t) {
    auto it = std::find(_roots.begin(), _roots.end(), &t);
    if (it != _roots.end())
        _roots.erase(it);
}

// ---------------------------------------------------------------------------------
// [SECTION] lifecycle

void Scene::OnComponentAttached(Component& c, unsigned phases) {
    Register(c);
    // Keyed by the dynamic type, so a component is listed under its most derived class. The list
    // sits behind a pointer, which keeps the address stored in the component valid when the map
    // grows.
    auto [it, inserted] = _typeLists.try_emplace(std::type_index(typeid(c)));
    if (inserted)
        it->second = std::make_unique<detail::TypeList>();
    detail::TypeList& list = *it->second;
    c._typeList = &list;
    c._typeIndex = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(&c);
    // The version moves when a type goes from no live component to one, which includes a type
    // whose earlier components have all been released.
    if (list.liveCount++ == 0)
        ++_typeVersion;
    if (phases & detail::kPhaseUpdate) {
        c._updateIndex = static_cast<std::int32_t>(_updateList.size());
        _updateList.push_back(&c);
    }
    if (phases & detail::kPhasePostUpdate) {
        c._postUpdateIndex = static_cast<std::int32_t>(_postUpdateList.size());
        _postUpdateList.push_back(&c);
    }
    if (phases & detail::kPhaseFixed) {
        c._fixedIndex = static_cast<std::int32_t>(_fixedList.size());
        _fixedList.push_back(&c);
    }
    // Comes last because Awake is arbitrary code: by then the component is in its lists and has
    // valid indices, so a hook can look it up or remove it.
    WakeIfActive(c);
}

// Does nothing on an inactive object; RefreshActive calls it again when the object becomes active.
// The flag is set before the hook, so Awake runs at most once even if it throws or re-enters here.
// The conditions are tested again afterwards, since Awake may have disabled the component or
// deactivated its object.
void Scene::WakeIfActive(Component& c) {
    if (c._awoken || c._removing || !c._object->ActiveInHierarchy())
        return;
    c._awoken = true;
    Guarded("Awake", c, [&] { c.Awake(); });
    if (c._enabled && !c._removing && c._object->ActiveInHierarchy())
        CallOnEnable(c);
}

// _enabledCalled pairs the hooks: OnEnable cannot run twice without an OnDisable between.
// Enabling, disabling and enabling again before the first Start queues the component twice; the
// second entry is skipped because _started is set by then.
void Scene::CallOnEnable(Component& c) {
    if (c._enabledCalled || c._removing)
        return;
    c._enabledCalled = true;
    Guarded("OnEnable", c, [&] { c.OnEnable(); });
    if (!c._started)
        _pendingStart.emplace_back(&c);
}

// Unlike CallOnEnable this does not test _removing, because DestroyNow sets that flag first and
// still needs OnDisable to run.
void Scene::CallOnDisable(Component& c) {
    if (!c._enabledCalled)
        return;
    c._enabledCalled = false;
    Guarded("OnDisable", c, [&] { c.OnDisable(); });
}

// An object is active if its own flag and its parent's state both are. When the result does not
// change, the walk stops, as nothing below can change either: deactivating the parent of an object
// that is already switched off touches none of its children.
void Scene::RefreshActive(SceneObject& object, bool parentActive) {
    bool active = parentActive && object._activeSelf;
    if (active == object._activeInHierarchy)
        return;
    object._activeInHierarchy = active;
    // Components that a hook adds lie beyond this count and are not visited here. The second bound
    // in the loop covers hooks that remove some.
    std::size_t count = object._components.size();
    for (std::size_t i = 0; i < count && i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (active) {
            if (!c._awoken) {
                WakeIfActive(c);
            } else if (c._enabled) {
                CallOnEnable(c);
            }
        } else {
            CallOnDisable(c);
        }
        if (object._activeInHierarchy != active)
            return;  // a hook flipped it again
    }
    std::vector<Transform*> children = object._transform->_children;
    for (Transform* child : children) {
        if (child->_parent == object._transform)
            RefreshActive(child->GetObject(), active);
    }
}

// Takes the queue in batches until it stays empty, so components enabled by a Start get their own
// Start in the same call. Swapping the queue out first lets hooks append to it without disturbing
// the loop. _started is set before the hook, so a Start that throws is not tried again.
void Scene::RunPendingStarts() {
    while (!_pendingStart.empty()) {
        std::vector<Handle<Component>> pending;
        pending.swap(_pendingStart);
        for (const Handle<Component>& h : pending) {
            Component* c = h.Get();
            if (!c || c->_started || c->_removing || c->IsDestroying())
                continue;
            if (!c->_enabledCalled)
                continue;  // OnEnable queues it again
            c->_started = true;
            Guarded("Start", *c, [&] { c->Start(); });
        }
    }
}

void Scene::RunPhase(std::vector<Component*>& list, void (Component::*hook)()) {
    // Components added by a hook wait for the next run of the phase. The list may grow and move
    // during the loop, hence access by index; removals leave nulls, so the positions hold. A
    // component whose Start has not run yet is skipped.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->_started || !c->_enabledCalled)
            continue;
        try {
            (c->*hook)();
        } catch (...) {
            ReportException("A per-frame call", *c);
        }
    }
}

// ---------------------------------------------------------------------------------
// [SECTION] destruction

void Destroy(Object* target, float delaySeconds) {
    if (target)
        target->GetScene().Destroy(target, delaySeconds);
}

void DestroyImmediate(Object* target) {
    if (target)
        target->GetScene().DestroyImmediate(target);
}

// Destruction is deferred to FlushDestroyed. A delayed target is not marked until its time comes,
// so it can be destroyed earlier or be given a second delay, and the first to fall due wins. The
// delay counts scaled time and stands still at time scale 0.
void Scene::Destroy(Object* target, float delaySeconds) {
    if (!target || target->_removing || target->_destroying)
        return;
    if (target->_scene != this) {
        target->GetScene().Destroy(target, delaySeconds);
        return;
    }
    if (dynamic_cast<Transform*>(target)) {
        Log::Error("Destroy: a Transform goes with its object; destroy the object instead");
        return;
    }
    if (delaySeconds > 0.0f) {
        _delayed.push_back({Handle<Object>(target), _time.ScaledTimePrecise() + delaySeconds});
        return;
    }
    MarkForDestroy(*target);
}

void Scene::MarkForDestroy(Object& target) {
    if (target._destroying)
        return;
    target._destroying = true;
    _destroyQueue.emplace_back(&target);
}

// Tests _removing but not _destroying, so a target already queued can still be destroyed at once.
// Its queue entry then finds a dead handle and is passed over.
void Scene::DestroyImmediate(Object* target) {
    if (!target || target->_removing)
        return;
    if (target->_scene != this) {
        target->GetScene().DestroyImmediate(target);
        return;
    }
    if (dynamic_cast<Transform*>(target)) {
        Log::Error(
            "DestroyImmediate: a Transform goes with its object; destroy the object instead");
        return;
    }
    DestroyNow(*target);
}

void Scene::DestroyNow(Object& target) {
    if (target._removing)
        return;
    if (auto* object = dynamic_cast<SceneObject*>(&target)) {
        DestroyObjectTree(*object);
        return;
    }
    auto& c = static_cast<Component&>(target);
    SceneObject& owner = *c._object;
    // Set before the hooks so that a nested destroy of this component returns early and
    // CallOnEnable refuses it.
    c._removing = true;
    CallOnDisable(c);
    // A component that never woke gets no OnDestroy.
    if (c._awoken && !c._destroyCalled) {
        c._destroyCalled = true;
        Guarded("OnDestroy", c, [&] { c.OnDestroy(); });
    }
    // Has to precede the erase below, which frees the component. The position is looked up by
    // address at that point, because the hooks may have changed the list.
    ReleaseComponent(c);
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

// Lists parents before children, siblings in order: A with children B and D, and C under B, gives
// A, B, C, D. DestroyObjectTree relies on this and frees in reverse: D, C, B, A.
void Scene::CollectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object._transform->_children)
        CollectTree(child->GetObject(), out);
}

void Scene::DestroyObjectTree(SceneObject& root) {
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    std::vector<Handle<SceneObject>> handles;
    handles.reserve(tree.size());
    // The whole tree is marked before the first hook runs, so a hook that destroys another object
    // of the same tree has no effect and the pointers in the tree list remain usable.
    for (SceneObject* o : tree) {
        o->_removing = true;
        handles.emplace_back(o);
    }
    // OnDisable for the whole tree, then OnDestroy, parents before children.
    for (const auto& h : handles) {
        SceneObject* o = h.Get();
        if (!o)
            continue;
        // From here on a component that a hook attaches to this object is not woken.
        o->_activeInHierarchy = false;
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            CallOnDisable(*o->_components[i]);
    }
    for (const auto& h : handles) {
        SceneObject* o = h.Get();
        if (!o)
            continue;
        // The size is read anew on each turn because OnDestroy may add components; these are
        // marked as removing too, but get no OnDestroy, having never woken.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            c._removing = true;
            if (c._awoken && !c._destroyCalled) {
                c._destroyCalled = true;
                Guarded("OnDestroy", c, [&] { c.OnDestroy(); });
            }
        }
    }
    // Unlink the root, then free children before parents.
    Transform& t = root.GetTransform();
    if (t._parent) {
        auto& siblings = t._parent->_children;
        auto it = std::find(siblings.begin(), siblings.end(), &t);
        if (it != siblings.end())
            siblings.erase(it);
        t._parent = nullptr;
    } else {
        UnlinkRoot(t);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject& o = **it;
        // Objects created under a dying parent during its OnDestroy are re-rooted, not lost.
        for (Transform* child : std::vector<Transform*>(o._transform->_children)) {
            if (!child->GetObject()._removing)
                child->SetParent(nullptr, true);
        }
        if (Transform* parent = o._transform->_parent) {
            auto& siblings = parent->_children;
            auto self = std::find(siblings.begin(), siblings.end(), o._transform);
            if (self != siblings.end())
                siblings.erase(self);
            o._transform->_parent = nullptr;
        }
        // All components of the object are unregistered before the first is freed, so no list or
        // table entry points at one during the destructors.
        for (auto& c : o._components)
            ReleaseComponent(*c);
        o._components.clear();
        detail::ObjectTable::Remove(o._slot);
        // Keeps each object's _sceneIndex equal to its place in _objects without shifting the
        // rest. Removing index 1 of four moves the object at 3 to place 1 and sets its index to 1;
        // the last one is just popped. The pop frees the object, so o must not be used after it.
        std::size_t index = o._sceneIndex;
        if (index != _objects.size() - 1) {
            std::swap(_objects[index], _objects.back());
            _objects[index]->_sceneIndex = index;
        }
        _objects.pop_back();
    }
}

// Slot 0 means already released, so repeated calls do nothing. Routines are stopped first, while
// the component still has its slot. The live count drops at once, but the hole in the type list
// stays until Compact.
void Scene::ReleaseComponent(Component& c) {
    if (c._slot == 0)
        return;
    if (c._routineCount > 0)
        _routines->StopAllOf(c);
    RemoveFromList(_updateList, c._updateIndex, _listsHaveGaps);
    RemoveFromList(_postUpdateList, c._postUpdateIndex, _listsHaveGaps);
    RemoveFromList(_fixedList, c._fixedIndex, _listsHaveGaps);
    if (auto* list = static_cast<detail::TypeList*>(c._typeList)) {
        if (c._typeIndex >= 0) {
            list->items[static_cast<std::size_t>(c._typeIndex)] = nullptr;
            list->hasGaps = true;
            --list->liveCount;
        }
        c._typeIndex = -1;
        c._typeList = nullptr;
    }
    detail::ObjectTable::Remove(c._slot);
    c._slot = 0;
}

void Scene::FlushDestroyed() {
    double now = _time.ScaledTimePrecise();
    if (!_delayed.empty()) {
        std::vector<DelayedDestroy> due;
        // Drops entries whose target has died and moves the due ones out. Destroy with a delay of
        // 2 at time 10 is due at 12, and a clock at 11.9999999995 already counts because of the
        // tolerance.
        std::erase_if(_delayed, [&](const DelayedDestroy& d) {
            if (!d.target.IsAlive())
                return true;
            if (d.at > now + kFixedTolerance)
                return false;
            due.push_back(d);
            return true;
        });
        for (const DelayedDestroy& d : due) {
            if (Object* o = d.target.Get())
                MarkForDestroy(*o);
        }
    }
    // Each pass takes what the hooks of the previous one queued. Whatever is left after the last
    // pass stays queued for the next frame.
    for (int pass = 0; pass < kMaxDestroyPasses && !_destroyQueue.empty(); ++pass) {
        std::vector<Handle<Object>> queue;
        queue.swap(_destroyQueue);
        for (const Handle<Object>& h : queue) {
            if (Object* o = h.Get())
                DestroyNow(*o);
        }
    }
}

// _survives is read on roots alone, so a child goes with its root whatever its own flag says.
// Handles are collected first because destroying one root changes _roots and its hooks may destroy
// others.
void Scene::ChangeScene() {
    std::vector<Handle<SceneObject>> doomed;
    for (Transform* root : _roots) {
        if (!root->GetObject()._survives)
            doomed.emplace_back(&root->GetObject());
    }
    for (const auto& h : doomed) {
        if (SceneObject* o = h.Get())
            DestroyNow(*o);
    }
}

// Closes the holes in order and rewrites the stored indices: [A, null, B] becomes [A, B] and B's
// index goes from 2 to 1. It must not run inside a phase, since RunPhase counts on fixed
// positions.
void Scene::Compact() {
    auto compactList = [](std::vector<Component*>& list, std::int32_t Component::*index) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i])
                continue;
            list[i]->*index = static_cast<std::int32_t>(out);
            list[out++] = list[i];
        }
        list.resize(out);
    };
    if (_listsHaveGaps) {
        _listsHaveGaps = false;
        compactList(_updateList, &Component::_updateIndex);
        compactList(_postUpdateList, &Component::_postUpdateIndex);
        compactList(_fixedList, &Component::_fixedIndex);
    }
    for (auto& [type, list] : _typeLists) {
        if (!list->hasGaps)
            continue;
        list->hasGaps = false;
        compactList(list->items, &Component::_typeIndex);
    }
    _routines->Compact();
}

// ---------------------------------------------------------------------------------
// [SECTION] queries

SceneObject* Scene::Find(std::string_view path) const {
    // "UI/Menu/Title" looks for active roots named "UI" and asks each for "Menu/Title". If one has
    // no active match the search goes on, so several roots may share a name.
    std::size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = path.substr(0, slash);
        for (Transform* root : _roots) {
            SceneObject& o = root->GetObject();
            if (o.Name() != rootName || !o.ActiveInHierarchy())
                continue;
            Transform* found = root->Find(path.substr(slash + 1));
            if (found && found->GetObject().ActiveInHierarchy())
                return &found->GetObject();
        }
        return nullptr;
    }
    // Depth-first, with children pushed in reverse so the first is popped first: roots A and B,
    // with C under A, are visited as A, C, B. An inactive object hides everything below it.
    std::vector<Transform*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = t->GetObject();
        if (!o.ActiveInHierarchy())
            continue;
        if (o.Name() == path)
            return &o;
        for (auto it = t->_children.rbegin(); it != t->_children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(_roots.size());
    for (Transform* t : _roots)
        out.push_back(&t->GetObject());
    return out;
}

std::size_t Scene::RunningRoutineCount() const {
    return _routines->RunningCount();
}

// ---------------------------------------------------------------------------------
// [SECTION] routines

RoutineHandle Scene::StartRoutine(Component& host, Routine routine) {
    // Ownership of the coroutine frame passes to the scheduler here. The routine must be valid, as
    // promise() is called on the handle directly.
    auto frame = routine.Release();
    return _routines->Start(host, &frame.promise(), frame);
}

void Scene::StopRoutinesOf(Component& host) {
    _routines->StopAllOf(host);
}

// ---------------------------------------------------------------------------------
// [SECTION] systems and the frame

SystemRegistration Scene::AddSystem(FramePhase phase, int order, std::string name,
                                    std::function<void()> fn) {
    // During a frame the entry stays pending, so _systems does not move under RunSystems and the
    // new system first runs in the next frame.
    int id = _nextSystemId++;
    _pendingSystems.push_back(SystemEntry{id, phase, order, std::move(name), std::move(fn)});
    if (!_inFrame)
        MergeSystems();
    return SystemRegistration(this, id);
}

// Active entries are marked, not erased, so a system may remove itself without destroying the
// function that is executing. RunSystems skips marked entries, and MergeSystems erases them after
// the frame.
void Scene::RemoveSystem(int id) {
    for (SystemEntry& e : _systems) {
        if (e.id == id)
            e.removed = true;
    }
    std::erase_if(_pendingSystems, [id](const SystemEntry& e) { return e.id == id; });
    if (!_inFrame)
        MergeSystems();
}

void Scene::MergeSystems() {
    std::erase_if(_systems, [](const SystemEntry& e) { return e.removed; });
    if (_pendingSystems.empty())
        return;
    for (SystemEntry& e : _pendingSystems)
        _systems.push_back(std::move(e));
    _pendingSystems.clear();
    // Ids grow with each registration, so systems of equal order run in the order they were added.
    // Within one phase, order 0 with ids 3 and 5 and order -10 with id 7 run as 7, 3, 5.
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](const SystemEntry& a, const SystemEntry& b) {
                         if (a.phase != b.phase)
                             return a.phase < b.phase;
                         if (a.order != b.order)
                             return a.order < b.order;
                         return a.id < b.id;
                     });
}

void Scene::RunSystems(FramePhase phase) {
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        SystemEntry& e = _systems[i];
        if (e.phase != phase || e.removed || !e.fn)
            continue;
        try {
            ProfileScope timed(_profile, e.name);
            e.fn();
        } catch (const std::exception& ex) {
            Log::Exception("System \"" + e.name + "\" threw: " + ex.what());
        } catch (...) {
            Log::Exception("System \"" + e.name + "\" threw: unknown exception");
        }
    }
}

void Scene::AdvanceFrame(double unscaledDelta) {
    if (_inFrame) {
        Log::Error("AdvanceFrame: a frame is already running");
        return;
    }
    if (unscaledDelta < 0.0)
        unscaledDelta = 0.0;
    _inFrame = true;
    // Whatever escapes the frame, the next one must not be refused.
    struct FrameMark {
        bool& inFrame;
        ~FrameMark() { inFrame = false; }
    } mark{_inFrame};
    // Normally finds nothing new, but picks up changes left over if an exception ended the
    // previous frame before its final merge.
    MergeSystems();
    const auto frameStart = std::chrono::steady_clock::now();
    _profile.BeginFrame();

    Time& t = _time;
    t._unscaledDelta = static_cast<float>(unscaledDelta);
    // The cap limits how far game time, and with it the number of fixed steps, can jump after a
    // long stall. With a maximum of 0.25 and a time scale of 0.5, a frame of 2 seconds gives a
    // delta of 0.125, while unscaled time still advances by 2.
    double capped = std::min(unscaledDelta, static_cast<double>(t._maximumDelta));
    t._delta = static_cast<float>(capped * t._timeScale);
    t._time += t._delta;
    t._unscaledTime += unscaledDelta;

    RunSystems(FramePhase::FrameStart);
    {
        ProfileScope timed(_profile, "starts");
        RunPendingStarts();
    }

    // Time short of a full step is carried over: with steps of 0.02, a delta of 0.05 runs two
    // steps and leaves about 0.01. At time scale 0 nothing is added, while the update phases below
    // still run.
    t._fixedAccumulator += t._delta;
    while (t._fixedAccumulator + kFixedTolerance >= t._fixedDelta) {
        t._fixedAccumulator -= t._fixedDelta;
        t._fixedTime += t._fixedDelta;
        ++t._fixedStepCount;
        t._inFixedStep = true;
        RunSystems(FramePhase::BeforeFixedStep);
        {
            ProfileScope timed(_profile, "fixed update");
            RunPhase(_fixedList, &Component::FixedUpdate);
        }
        RunSystems(FramePhase::FixedStep);
        _routines->ResumeFixedStep();
        t._inFixedStep = false;
    }
    // The tolerance can let a step start marginally early and leave the sum just below zero; this
    // discards that debt.
    if (t._fixedAccumulator < 0.0)
        t._fixedAccumulator = 0.0;

    {
        ProfileScope timed(_profile, "starts");
        // Repeated so that components enabled during the fixed steps are started in time for this
        // frame's Update.
        RunPendingStarts();
    }
    RunSystems(FramePhase::BeforeUpdate);
    {
        ProfileScope timed(_profile, "update");
        RunPhase(_updateList, &Component::Update);
        // Routines resume after the Updates, so their conditions see this frame's state.
        _routines->ResumeFrame();
    }
    RunSystems(FramePhase::AfterUpdate);
    {
        ProfileScope timed(_profile, "post update");
        RunPhase(_postUpdateList, &Component::PostUpdate);
    }
    RunSystems(FramePhase::AfterPostUpdate);

    {
        ProfileScope timed(_profile, "destroys");
        // Comes after the update phases, so an object passed to Destroy stays usable until here.
        // FrameEnd systems then run with it gone, and Compact follows once no phase is walking the
        // lists.
        FlushDestroyed();
    }
    RunSystems(FramePhase::FrameEnd);
    Compact();
    ++t._frameCount;
    _profile.EndFrame(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
            .count());
    // Cleared before the merge, which applies the systems added or removed while the frame ran.
    _inFrame = false;
    MergeSystems();
}

}  // namespace engine
