// templates.cpp -- building and cloning under an inactive holder, then placing.
#include "engine/scene/templates.h"

#include "engine/core/log.h"
#include "engine/scene/clone_map.h"

namespace engine {
namespace {

// Assembles whole object trees, either by running a builder or by copying a live subtree, so that
// components wake only when the tree is complete. Build and Clone both create a temporary holder,
// switch it off, fill a root beneath it and hand the two to Place, which moves the root to its
// destination and removes the holder. The registry maps names to builders and passes a match to
// Build.
constexpr const char* kHolderName = "(template holder)";

// Moves the finished tree out of its inactive holder, which wakes it.
SceneObject& Place(SceneObject& holder, SceneObject& root, Transform* parent, bool keepWorld) {
    Handle<SceneObject> rootHandle = root;
    // The root must leave before the holder is destroyed, since destroying an object takes its
    // children with it.
    root.GetTransform().SetParent(parent, keepWorld);
    Scene& scene = holder.GetScene();
    scene.DestroyImmediate(&holder);
    return *rootHandle.Get();
}

}  // namespace

SceneObject& Templates::Build(Scene& scene, std::string_view name, const TemplateBuilder& builder,
                              Transform* parent, bool keepWorld) {
    SceneObject& holder = scene.CreateObject(kHolderName);
    // Switched off before the root exists, so components the builder adds find an inactive
    // hierarchy and do not wake.
    holder.SetActive(false);
    SceneObject& root = scene.CreateObject(name, &holder.GetTransform());
    if (builder) {
        // When a builder throws a standard exception it is logged, and whatever was made so far is
        // still placed and returned.
        try {
            builder(root);
        } catch (const std::exception& e) {
            Log::Exception("Template \"" + std::string(name) + "\" failed to build: " + e.what());
        }
    }
    return Place(holder, root, parent, keepWorld);
}

namespace {

void CopyInto(const SceneObject& from, SceneObject& to) {
    Transform& t = to.GetTransform();
    const Transform& f = from.GetTransform();
    t.SetLocalPosition(f.LocalPosition());
    t.SetLocalEulerAngles(f.LocalEulerAngles());
    t.SetLocalScale(f.LocalScale());
    to.SetLayer(from.Layer());
    to.SetActive(from.ActiveSelf());
}

}  // namespace

SceneObject& Templates::Clone(const SceneObject& original, Transform* parent, bool keepWorld) {
    Scene& scene = original.GetScene();
    SceneObject& holder = scene.CreateObject(kHolderName);
    holder.SetActive(false);
    // Walk the original breadth by breadth, copying each object under its copied parent.
    struct Pending {
        const SceneObject* from;
        SceneObject* toParent;
    };
    // The queue grows while it is walked, hence the index loop. For A with children B and C, and D
    // under B, the order is A, B, C, D, so a parent's copy exists before its child's.
    std::vector<Pending> pending{{&original, &holder}};
    SceneObject* root = nullptr;
    CloneMap copies;
    std::vector<Component*> cloned;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const SceneObject& from = *pending[i].from;
        SceneObject& copy = scene.CreateObject(from.Name(), &pending[i].toParent->GetTransform());
        if (!root)
            root = &copy;
        CopyInto(from, copy);
        copies.Add(from, copy);
        copies.Add(from.GetTransform(), copy.GetTransform());
        for (const auto& component : from._components) {
            if (component.get() == &from.GetTransform() || component->IsDestroying())
                continue;
            if (!component->_cloner) {
                Log::Warning("Clone of \"" + from.Name() +
                             "\": a component type that cannot be copied is left out");
                continue;
            }
            std::unique_ptr<Component> clone = component->_cloner(*component);
            // Set here as AddComponent would, so the copy can itself be cloned and be found by
            // type.
            clone->_cloner = component->_cloner;
            clone->_concreteType = component->_concreteType;
            Component& attached = copy.Attach(std::move(clone), component->_phases);
            copies.Add(*component, attached);
            cloned.push_back(&attached);
        }
        const Transform& ft = from.GetTransform();
        for (int c = 0; c < ft.ChildCount(); ++c) {
            const SceneObject& child = ft.GetChild(c)->GetObject();
            if (!child.IsDestroying())
                pending.push_back({&child, &copy});
        }
    }
    // Runs once all copies are in the map, so a component can remap a reference to an object
    // copied after its own.
    for (Component* c : cloned) {
        try {
            c->OnCloned(copies);
        } catch (const std::exception& e) {
            Log::Exception("Clone of \"" + original.Name() + "\": OnCloned failed: " + e.what());
        }
    }
    // Keep the original's world placement as the starting point when asked to.
    if (keepWorld) {
        // For an original at local x 2 under an unrotated, unscaled parent at x 10, the root takes
        // local x 12 under the holder, and SetParent then keeps that as its world position.
        Transform& rt = root->GetTransform();
        rt.SetLocalPosition(original.GetTransform().Position());
        rt.SetLocalEulerAngles(original.GetTransform().EulerAngles());
        rt.SetLocalScale(original.GetTransform().LossyScale());
    }
    return Place(holder, *root, parent, keepWorld);
}

void TemplateRegistry::Register(std::string name, TemplateBuilder builder) {
    if (_builders.count(name))
        Log::Warning("TemplateRegistry: \"" + name + "\" registered again; replaced");
    _builders[std::move(name)] = std::move(builder);
}

bool TemplateRegistry::Has(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

std::vector<std::string> TemplateRegistry::Names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, builder] : _builders)
        out.push_back(name);
    return out;
}

SceneObject* TemplateRegistry::Instantiate(Scene& scene, std::string_view name, Transform* parent,
                                           bool keepWorld) const {
    auto it = _builders.find(name);
    if (it == _builders.end())
        return nullptr;
    return &Templates::Build(scene, name, it->second, parent, keepWorld);
}

}  // namespace engine
