// layers.h -- the project-wide table of the 32 layer names. The game names its layers
// at start (Layers::SetName(14, "Shield")); lookups by name happen at load time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

constexpr int kLayerCount = 32;
constexpr int kDefaultLayer = 0;

class Layers {
public:
    // Names layer 0-31 (an empty name clears it). Out of range: logged and ignored.
    static void SetName(int layer, std::string_view name);
    // The layer with this name, -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The layer's name, empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    // The bit mask of the named layers; unknown names are skipped.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
    }
    // Back to the start: only layer 0, "Default", is named.
    static void ResetNames();
};

}  // namespace engine
