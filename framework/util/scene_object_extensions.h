// scene_object_extensions.h -- conveniences on scene objects.
#pragma once

#include "engine/scene/scene_object.h"

namespace Ombrel::Util {

struct SceneObjectExtensions {
    // The object's component T, added when it has none.
    template <typename T>
    static T& GetOrAddComponent(engine::SceneObject& object) {
        return object.GetOrAddComponent<T>();
    }
};

}  // namespace Ombrel::Util
