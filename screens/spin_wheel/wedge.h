// wedge.h -- one wedge of the spin wheel: its relative angular size, its icon and the
// booster it stands for.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "model/gameplay/asset.h"
#include "model/gameplay/booster.h"

namespace Ombrel::UI {

struct Wedge {
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.Wedge";

    Wedge() = default;
    Wedge(Model::Gameplay::Asset<Model::Gameplay::Booster> booster, float size, std::string icon)
        : Size(size), Icon(std::move(icon)), Booster(std::move(booster)) {}

    float Size = 1.0f;  // relative to the other wedges
    std::string Icon;   // art name
    Model::Gameplay::Asset<Model::Gameplay::Booster> Booster;
};

}  // namespace Ombrel::UI
