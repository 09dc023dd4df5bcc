// layers.cpp -- the layer name table.
#include "engine/scene/layers.h"

#include <array>
#include <initializer_list>

#include "engine/core/log.h"

namespace engine {
namespace {

using NameTable = std::array<std::string, kLayerCount>;

NameTable& Names() {
    // The lambda runs once, on first use, so layer 0 has its name before a caller can read the
    // table.
    static NameTable names = [] {
        NameTable n;
        n[kDefaultLayer] = "Default";
        return n;
    }();
    return names;
}

}  // namespace

void Layers::SetName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Layers::SetName: layer " + std::to_string(layer) + " is outside 0-31");
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // unnamed layer.
    if (name.empty())
        return -1;
    const NameTable& names = Names();
    // When two layers share a name, the lower number wins.
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return Names()[static_cast<std::size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // An unknown name gives -1, which Bit turns into 0. If the names belong to layers 0 and 14,
    // the mask is 1 + 16384 = 16385.
    for (std::string_view n : names)
        mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::ResetNames() {
    Names() = NameTable{};
    Names()[kDefaultLayer] = "Default";
}

}  // namespace engine
