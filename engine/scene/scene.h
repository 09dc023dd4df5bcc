// scene.h -- the scene: sole owner of its objects and components, their lifecycle
// calls, the frame's phases, its Time and its routines.
//
//   engine::Scene scene;
//   engine::SceneObject& ship = scene.CreateObject("Ship");
//   ship.AddComponent<Engine>();
//   scene.AdvanceFrame(1.0 / 60.0);   // or drive it with a FrameLoop
//
// Destroy marks and the end of the frame removes; per-frame calls walk the lists as
// they were when the pass began. Everything runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/frame_phase.h"
#include "engine/scene/frame_profile.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace engine {

namespace detail {
class RoutineScheduler;
// Components of one exact type, in creation order (gaps are nullptr until compacted).
struct TypeList {
    std::vector<Component*> items;
    std::size_t liveCount = 0;
    bool hasGaps = false;
};
}  // namespace detail

// Module-wide state that lives as long as a scene (a physics world, the tween list, the
// renderer's draw list). Created on first use by Scene::GetExtension<T>(); destroyed
// after every object of the scene, so components can use it in OnDestroy.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

// Keeps a hook registered while it lives.
class SystemRegistration {
public:
    SystemRegistration() = default;
    SystemRegistration(SystemRegistration&& other) noexcept;
    SystemRegistration& operator=(SystemRegistration&& other) noexcept;
    ~SystemRegistration() { Reset(); }
    void Reset();

private:
    friend class Scene;
    SystemRegistration(Scene* scene, int id) : _scene(scene), _id(id) {}
    Scene* _scene = nullptr;
    int _id = 0;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // [SECTION] objects
    SceneObject& CreateObject(std::string_view name, Transform* parent = nullptr);
    // Deferred: the object (with its children) or component goes at the end of this
    // frame, or at the end of the first frame `delaySeconds` of game time later.
    // Null-safe; destroying twice keeps the earlier time.
    void Destroy(Object* target, float delaySeconds = 0.0f);
    // Removes at once (the places that must not wait for the frame's end). Safe during
    // per-frame calls; a running routine's own frame is released after it suspends.
    void DestroyImmediate(Object* target);
    // Destroys every root object not marked to survive scene changes, at once.
    void ChangeScene();

    // The first active object with this name; "A/B" walks down from a root named A.
    SceneObject* Find(std::string_view path) const;
    std::vector<SceneObject*> RootObjects() const;
    std::size_t ObjectCount() const { return _objects.size(); }

    // Every live component of type T (or derived) in creation order of their types;
    // with `includeInactive` false only those active and enabled. Cheap: walks only
    // the lists of matching types.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // Calls `fn(T&)` for each, without building a list. Do not destroy inside: mark.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn, bool includeInactive = false) const;

    // [SECTION] time and frames
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    // Runs one frame that took `unscaledDelta` real seconds.
    void AdvanceFrame(double unscaledDelta);
    bool InFrame() const { return _inFrame; }

    // Registers `fn` at `phase`; lower `order` runs first, equal orders in registration
    // order. `name` is for diagnostics.
    [[nodiscard]] SystemRegistration AddSystem(FramePhase phase, int order, std::string name,
                                               std::function<void()> fn);

    // CPU time of the last finished frame per system and component pass; systems may
    // add their own parts ("render/canvases").
    const FrameProfile& Profile() const { return _profile; }
    FrameProfile& Profile() { return _profile; }

    template <class T>
    T& GetExtension();
    template <class T>
    T* FindExtension() const;

    // [SECTION] routines
    std::size_t RunningRoutineCount() const;

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    friend class SystemRegistration;
    friend class RoutineHandle;
    friend struct detail::RoutineRecord;

    struct SystemEntry {
        int id;
        FramePhase phase;
        int order;
        std::string name;
        std::function<void()> fn;
        bool removed = false;
    };
    struct DelayedDestroy {
        Handle<Object> target;
        double at;
    };

    // Lifecycle plumbing (scene.cpp).
    void Register(Object& object);
    void OnComponentAttached(Component& c, unsigned phases);
    void WakeIfActive(Component& c);
    void RefreshActive(SceneObject& root, bool parentActive);
    void CallOnEnable(Component& c);
    void CallOnDisable(Component& c);
    void RunPendingStarts();
    void RunPhase(std::vector<Component*>& list, void (Component::*hook)());
    void RunSystems(FramePhase phase);
    void MergeSystems();
    void RemoveSystem(int id);
    void MarkForDestroy(Object& target);
    void DestroyNow(Object& target);
    void DestroyObjectTree(SceneObject& object);
    void CollectTree(SceneObject& object, std::vector<SceneObject*>& out);
    void LinkRoot(Transform& t);
    void UnlinkRoot(Transform& t);
    void ReleaseComponent(Component& c);
    void FlushDestroyed();
    void Compact();
    RoutineHandle StartRoutine(Component& host, Routine routine);
    void StopRoutinesOf(Component& host);
    template <class T, class Fn>
    void VisitTypeLists(Fn&& fn) const;

    Time _time;
    bool _inFrame = false;
    bool _shuttingDown = false;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _updateList;
    std::vector<Component*> _postUpdateList;
    std::vector<Component*> _fixedList;
    bool _listsHaveGaps = false;
    std::vector<Handle<Component>> _pendingStart;
    std::vector<Handle<Object>> _destroyQueue;
    std::vector<Transform*> _roots;
    std::vector<DelayedDestroy> _delayed;
    std::unordered_map<std::type_index, std::unique_ptr<detail::TypeList>> _typeLists;
    // Per requested type T: the exact-type lists whose items are T (filled on first use).
    // Shared so a walk keeps its list alive while a callback rebuilds the cache.
    mutable std::unordered_map<std::type_index,
                               std::shared_ptr<const std::vector<detail::TypeList*>>>
        _matchCache;
    mutable std::uint64_t _matchCacheVersion = 0;
    // Grows whenever a type list gains its first live item.
    std::uint64_t _typeVersion = 1;
    std::vector<SystemEntry> _systems;
    std::vector<SystemEntry> _pendingSystems;
    int _nextSystemId = 1;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>> _extensions;
    std::unique_ptr<detail::RoutineScheduler> _routines;
    FrameProfile _profile;
};

// Null-safe shortcuts on the target's own scene.
void Destroy(Object* target, float delaySeconds = 0.0f);
void DestroyImmediate(Object* target);

// ---------------------------------------------------------------------------------
// [SECTION] template definitions

template <class T, class Fn>
void Scene::VisitTypeLists(Fn&& fn) const {
    if (_matchCacheVersion != _typeVersion) {
        _matchCache.clear();
        _matchCacheVersion = _typeVersion;
    }
    auto& cached = _matchCache[std::type_index(typeid(T))];
    if (!cached) {
        auto matches = std::make_shared<std::vector<detail::TypeList*>>();
        for (const auto& [type, list] : _typeLists) {
            for (Component* c : list->items) {
                if (!c)
                    continue;
                if (detail::ComponentAs<T>(c, c->_concreteType))
                    matches->push_back(list.get());
                break;
            }
        }
        cached = std::move(matches);
    }
    // The walk holds its own reference: a callback that adds a new type clears the cache.
    const std::shared_ptr<const std::vector<detail::TypeList*>> lists = cached;
    for (detail::TypeList* list : *lists)
        fn(*list);
}

template <class T, class Fn>
void Scene::ForEachComponent(Fn&& fn, bool includeInactive) const {
    VisitTypeLists<T>([&](detail::TypeList& list) {
        std::size_t count = list.items.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = list.items[i];
            if (!c || c->IsDestroying())
                continue;
            if (!includeInactive && !c->IsActiveAndEnabled())
                continue;
            fn(*detail::ComponentAs<T>(c, c->_concreteType));
        }
    });
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponent<T>([&](T& c) { out.push_back(&c); }, includeInactive);
    return out;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    VisitTypeLists<T>([&](detail::TypeList& list) {
        if (found)
            return;
        for (Component* c : list.items) {
            if (!c || c->IsDestroying())
                continue;
            if (!includeInactive && !c->IsActiveAndEnabled())
                continue;
            found = detail::ComponentAs<T>(c, c->_concreteType);
            return;
        }
    });
    return found;
}

template <class T>
T& Scene::GetExtension() {
    if (T* existing = FindExtension<T>())
        return *existing;
    auto extension = std::make_unique<T>(*this);
    T& ref = *extension;
    _extensions.emplace_back(std::type_index(typeid(T)), std::move(extension));
    return ref;
}

template <class T>
T* Scene::FindExtension() const {
    for (const auto& [type, extension] : _extensions) {
        if (type == std::type_index(typeid(T)))
            return static_cast<T*>(extension.get());
    }
    return nullptr;
}

}  // namespace engine
