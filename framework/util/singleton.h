// singleton.h -- a component of which a scene has one: found in the scene, or made
// on first use on its own object that survives scene changes.
//
// Once any object of the type has been destroyed (the application is shutting
// down), Instance answers nullptr for good, so late callers in teardown cope with
// "no instance" instead of resurrecting one.
#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "framework/util/debug_log.h"
#include "framework/util/type_name.h"

namespace Ombrel::Util {

// Per-scene bookkeeping of every singleton type.
class SingletonRegistry : public engine::SceneExtension {
public:
    explicit SingletonRegistry(engine::Scene&) {}

    struct Entry {
        engine::Handle<engine::Component> instance;
        bool applicationIsQuitting = false;
    };
    // Everything runs on the main thread; an Awake may ask for another singleton meanwhile.
    Entry& For(std::type_index type) { return _entries[type]; }

private:
    std::unordered_map<std::type_index, Entry> _entries;
};

template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance(engine::Scene& scene) {
        SingletonRegistry& registry = scene.GetExtension<SingletonRegistry>();
        SingletonRegistry::Entry& entry = registry.For(typeid(T));
        if (entry.applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + QualifiedNameOf<T>() +
                                 "' already destroyed on application quit. Won't create again - "
                                 "returning null.");
            return nullptr;
        }
        if (auto* cached = dynamic_cast<T*>(entry.instance.Get()))
            return cached;

        const std::vector<T*> found = scene.FindObjectsOfType<T>();
        if (!found.empty()) {
            entry.instance = found.front();
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopening the scene might fix it.");
            } else {
                DebugLog::Write("[Singleton] Using instance already created: " +
                                found.front()->GetObject().Name());
            }
            return found.front();
        }
        engine::SceneObject& object = scene.CreateObject("(singleton) " + ShortNameOf<T>());
        T& created = object.AddComponent<T>();
        entry.instance = &created;
        object.SetSurvivesSceneChange(true);
        DebugLog::Write("[Singleton] An instance of " + QualifiedNameOf<T>() +
                        " is needed in the scene, so '" + object.Name() +
                        "' was created and survives scene changes.");
        return &created;
    }

    // Any instance of T going away marks the type as shut down for its scene.
    ~Singleton() override {
        if (auto* registry = GetScene().template FindExtension<SingletonRegistry>()) {
            registry->For(typeid(T)).applicationIsQuitting = true;
        }
    }
};

}  // namespace Ombrel::Util
