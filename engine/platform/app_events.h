// app_events.h -- what the desktop tells the application: quit (window closed) and
// pause / resume (minimised or focus lost, and back). The application layer turns
// these into its own messages.
#pragma once

namespace engine {

enum class AppEvent { Quit, Pause, Resume };

}  // namespace engine
