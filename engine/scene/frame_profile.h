// frame_profile.h -- where the last frame's CPU time went: every system hook and every
// component pass, timed by the scene as it runs them. Entries whose name holds a '/'
// ("render/canvases") are parts of the entry named before the slash, not extra time.
//
//   const FrameProfile& p = scene.Profile();
//   p.Milliseconds("render");   // 0 when nothing of that name ran
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameProfile {
public:
    struct Entry {
        std::string name;
        double milliseconds = 0.0;
        int calls = 0;
    };

    // The last finished frame, in first-run order (names seen earlier and idle now stay
    // with zero calls).
    const std::vector<Entry>& Entries() const { return _last; }
    double TotalMilliseconds() const { return _lastTotal; }
    double Milliseconds(std::string_view name) const;
    // "frame 12.3 ms: render 10.1, physics 1.2, ..." with the `top` costliest entries.
    std::string Summary(std::size_t top = 6) const;

    // The scene's side: a frame opens, entries add up, the frame closes.
    void BeginFrame();
    void Add(std::string_view name, double milliseconds);
    void EndFrame(double totalMilliseconds);

private:
    std::vector<Entry> _building;
    std::vector<Entry> _last;
    double _lastTotal = 0.0;
};

// Adds the time from construction to destruction to `profile` under `name`.
class ProfileScope {
public:
    ProfileScope(FrameProfile& profile, std::string_view name)
        : _profile(profile), _name(name), _start(std::chrono::steady_clock::now()) {}
    ~ProfileScope() {
        std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - _start;
        _profile.Add(_name, d.count());
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    FrameProfile& _profile;
    std::string_view _name;
    std::chrono::steady_clock::time_point _start;
};

}  // namespace engine
