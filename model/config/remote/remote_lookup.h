// remote_lookup.h -- one remote key resolved against the remote configuration, with the
// designer default as the fallback and a debug line saying which one was used.
#pragma once

#include <cstdint>
#include <string>

namespace Ombrel::Model {

struct RemoteLookup {
    // "read remote int: <value>" or "Remote variable not found: <key>".
    static std::int32_t Int(const std::string& key, std::int32_t def);
    // "read remote float: <value>" or "Remote variable not found: <key>".
    static float Float(const std::string& key, float def);
    // An empty remote text never overrides the default.
    static std::string String(const std::string& key, const std::string& def);

    // A debug line of the services log (discarded in normal runs, seen by tests).
    static void DebugLine(const std::string& line);

    // Inside the development editor remote values keep their designer defaults, so designers
    // see what they typed. Off in every normal run; a build for players always looks up.
    static void SetDevelopmentEditor(bool on);
    static bool IsDevelopmentEditor();

    // Text form of numbers used by remote values and their log lines: the shortest text
    // that reads back as the same float, "." as decimal separator.
    static std::string FormatFloat(float value);
};

}  // namespace Ombrel::Model
