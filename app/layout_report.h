// layout_report.h -- for testers and the windowed tests: a small JSON file, rewritten every frame,
// that says where the game drew what in the window: the board's cells, every visible sprite of the
// playfield (name, art and rectangle), every visible graphic of the in-match display, every button
// on screen and the current screen's name, in window pixels (top-left origin). A test compares
// those rectangles of a screenshot against the art, and checks the layout, without knowing the
// game's coordinates.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Display;
}

namespace Ombrel::App {

class LayoutReport final : public engine::Component {
public:
    // The display must outlive the component.
    // `state` names the game's current screen.
    LayoutReport(std::filesystem::path file, const engine::Display& display,
                 std::function<std::string()> state)
        : _file(std::move(file)), _display(display), _state(std::move(state)) {}

    void PostUpdate() override;

private:
    void Write() const;

    std::filesystem::path _file;
    const engine::Display& _display;
    std::function<std::string()> _state;
    int _frames = 0;
};

}  // namespace Ombrel::App
