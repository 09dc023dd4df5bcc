// animation_fuzz.cpp -- an animator controller: read or refused; what is read plays on a
// figure for a few frames, through every state it names.
#include <memory>
#include <string>

#include "engine/animation/animation_loader.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Feeds the input to the animator controller parser as text, with Lookup answering its sprite
// requests, and plays what is accepted on a two-object figure. A name that is empty or "missing"
// gets no sprite, so unresolved references are exercised too. A refusal must come with an error
// text; after that, the run has to finish without crashing.
engine::SpritePtr Lookup(std::string_view name) {
    if (name.empty() || name == "missing")
        return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::string(name);
    return sprite;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    engine::AnimatorControllerPtr controller =
        engine::ParseAnimatorController(fuzz::Text(data, size), "fuzz.json", Lookup, &error);
    if (!controller) {
        if (error.empty())
            fuzz::Fail("a refused controller says nothing");
        return 0;
    }
    engine::Scene scene;
    engine::SceneObject& root = scene.CreateObject("Figure");
    engine::SceneObject& body = scene.CreateObject("Body", &root.GetTransform());
    // The renderer sits on the child while the animator sits on the root, so animation has to
    // reach down the hierarchy to change a sprite.
    body.AddComponent<engine::SpriteRenderer>();
    engine::Animator& animator = root.AddComponent<engine::Animator>();
    animator.SetController(controller);
    // Four steps of 0.1 s play the controller from its own start before any state is forced.
    for (int frame = 0; frame < 4; ++frame)
        scene.AdvanceFrame(0.1);
    for (const auto& layer : controller->layers) {
        for (const auto& state : layer.states) {
            animator.Play(state.name, -1, 0.0f);
            // Playing a state is followed by a frame, so that it is evaluated before the next one
            // replaces it.
            scene.AdvanceFrame(0.25);
        }
    }
    return 0;
}
