// ui_animations_json.h -- the typed JSON form of a view's animations. Each animation is
// an object whose "type" names its class; targets are paths below the view's root:
//
//   {"Animations": [{"intro": true, "IntroDelay": 0.1,
//                    "IntroAnim": {"type": "ScaleAnimation", "Target": "Panel",
//                                  "StartValue": 0.6, "From": true, "Duration": 0.25,
//                                  "Ease": "OutBack"}}]}
//
// Errors are engine::json::JsonError naming the file and the field. An outro that would end
// later than UIAnimations::kMaxOutroSeconds after the view starts closing is refused.
#pragma once

#include "engine/json/json_reader.h"
#include "engine/scene/scene_object.h"
#include "presentation/ui_animations/ui_animations.h"

namespace Ombrel::Util::UIAnimations {

ScriptedAnimationPtr ReadScriptedAnimation(const engine::json::JsonNode& node,
                                           engine::SceneObject& root);
UIAnim ReadUIAnim(const engine::json::JsonNode& node, engine::SceneObject& root);
// Adds a UIAnimations component to `root` from `node`.
UIAnimations& AttachUIAnimations(const engine::json::JsonNode& node, engine::SceneObject& root);
// Everything AttachUIAnimations refuses that needs no view: kinds, fields, eases, the outro cap.
void CheckUIAnimations(const engine::json::JsonNode& node);

}  // namespace Ombrel::Util::UIAnimations
