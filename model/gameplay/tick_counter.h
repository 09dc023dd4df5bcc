// tick_counter.h -- the millisecond tick counter that re-seeds the generator before a stage's
// random encounters, so they differ from play to play. Tests put a fixed source in its place.
#pragma once

#include <cstdint>
#include <functional>

namespace Ombrel::Model::Gameplay {

class TickCounter {
public:
    using Source = std::function<std::int32_t()>;

    // Milliseconds since the process started (wrapping), or the installed source's value.
    static std::int32_t Milliseconds();
    // An empty source restores the system clock.
    static void SetSource(Source source);
};

// Installs a source for its lifetime, then restores the system clock.
class ScopedTickSource {
public:
    explicit ScopedTickSource(TickCounter::Source source) {
        TickCounter::SetSource(std::move(source));
    }
    ~ScopedTickSource() { TickCounter::SetSource({}); }
    ScopedTickSource(const ScopedTickSource&) = delete;
    ScopedTickSource& operator=(const ScopedTickSource&) = delete;
};

}  // namespace Ombrel::Model::Gameplay
